#pragma once
// The two tables of key decoding: the byte sequences terminals send, each
// naming a neutral key, and the neutral keys' texts as the program reads them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvant::console {

enum class KeyId {
  kChar,  // an ordinary character, in DecodedKey::ch
  kAlt,   // Alt with a letter, in DecodedKey::ch
  kEsc,
  kEnter,
  kTab,
  kBackspace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kIns,
  kDel,
  kPgUp,
  kPgDn,
  kShiftTab,
  kCtrlHome,
  kCtrlEnd,
  kCtrlLeft,
  kCtrlRight,
  kCtrlPgUp,
  kCtrlPgDn,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kCtrlAt,  // Ctrl-@ or Ctrl-Space, which sends the byte 0
  kRedraw,  // Ctrl-L: the terminal repaints; the program never sees it
};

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
