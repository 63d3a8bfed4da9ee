#pragma once
// Key texts as the keyboard delivers them: one character for an ordinary key,
// or the character of code 0 followed by the scan code for an extended key.

#include <optional>
#include <string>
#include <string_view>

namespace korvant::console {

// The text of an extended key with the given scan code.
inline std::string ExtendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// The keys a terminal can send, apart from the terminals' own byte sequences.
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

namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kCtrlPgUp = 132;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kCtrlAt = 3;
}  // namespace scan

// The key text of a key that always reads the same: every KeyId from kEsc to
// kCtrlAt. nullopt for the others (characters, Alt letters, the redraw).
std::optional<std::string> TextOfKey(KeyId id);

// Key texts by name, for tests and scripts: "Esc", "Tab", "Backspace", "Enter",
// "Home", "End", "Del", "Ins", "Shift-Tab", "PgUp", "PgDn", "Left", "Right",
// "Up", "Down", "Ctrl-Home", "Ctrl-End", "Ctrl-Left", "Ctrl-Right",
// "Ctrl-PgUp", "Ctrl-PgDn", "F1" to "F12", "Ctrl-@". Unknown names give nullopt.
std::optional<std::string> KeyByName(std::string_view name);

// The name of a key text, or the text itself when it has no name.
std::string KeyName(std::string_view key);

}  // namespace korvant::console
