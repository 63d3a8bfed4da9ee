#pragma once
// Key decoding's table of the byte sequences terminals send, each naming a
// neutral key; the neutral keys' texts are in console/keys.h.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/keys.h"

namespace korvant::console {

struct DecodedKey {
  KeyId id = KeyId::kChar;
  char32_t ch = 0;
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

struct KeySequence {
  std::string_view bytes;
  KeyId id;
};

// Escape sequences of xterm-like terminals, tmux and the Linux console.
std::span<const KeySequence> EscapeSequences();

// The key text the program reads, or nullopt for what it never sees (the
// redraw request, a character it cannot hold).
std::optional<std::string> KeyText(const DecodedKey& key);

// The scan code of Alt with a letter (either case), or 0 for other characters.
int AltScanCode(char32_t letter);

}  // namespace korvant::console
