#pragma once
// One whole run of the program on the headless console, from the logo to the
// end, with the keys an input decodes to and the invariants checked before
// every key is read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvant::fuzz {

// The keys fed once the input has run out, again and again. Esc ends any
// edit and starts the closing check; a second Esc answers its abort question;
// "n" and Enter end the press-any-key screens and the typed answers. From any
// wait the program ends within two rounds (eight keys; the longest path is an
// answer line already full, where "n" no longer fits), so more than
// kTailBound keys after the input means the program no longer ends.
inline const std::vector<std::string>& ClosingKeys() {
  static const std::vector<std::string> keys{"\x1b", "\x1b", "n", "\r"};
  return keys;
}
inline constexpr std::size_t kTailBound = 32;

struct RunReport {
  std::size_t inputKeys = 0;    // keys the input decoded to
  std::size_t keysRead = 0;     // keys the program read in all
  std::size_t closingKeys = 0;  // of those, keys fed after the input ran out
  std::size_t printedLines = 0;
};

// Runs the program to its end. Throws InvariantBroken when a rule is broken,
// the program reads too many closing keys, or it ends in the wrong place.
RunReport RunProgram(std::span<const std::uint8_t> input);

// The same, for a key script given as key texts.
RunReport RunProgramOnKeys(const std::vector<std::string>& keys);

}  // namespace korvant::fuzz
