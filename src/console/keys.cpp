/*
 * One table ties each key's id, name and text together, and three lookups scan it from the top:
 * TextOfKey by id, KeyByName by name, and KeyName backwards from text to name. TextOf builds the
 * text on demand from whichever code the entry carries, so a key added to the table is known to
 * all three.
 */
#include "console/keys.h"

#include <array>

namespace korvant::console {
namespace {

// Each key once: its name for tests and scripts and the text it reads as.
struct NamedKey {
  KeyId id;
  std::string_view name;
  int code;      // character code of an ordinary key, or -1
  int scanCode;  // scan code of an extended key
};

// F1 to F10 have consecutive scan codes, so F10 is 59 + 9 = 68; F11 and F12 lie outside that run
// and have constants of their own.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {KeyId::kEsc, "Esc", 27, 0},
    {KeyId::kTab, "Tab", 9, 0},
    {KeyId::kBackspace, "Backspace", 8, 0},
    {KeyId::kEnter, "Enter", 13, 0},
    {KeyId::kHome, "Home", -1, scan::kHome},
    {KeyId::kEnd, "End", -1, scan::kEnd},
    {KeyId::kDel, "Del", -1, scan::kDel},
    {KeyId::kIns, "Ins", -1, scan::kIns},
    {KeyId::kShiftTab, "Shift-Tab", -1, scan::kShiftTab},
    {KeyId::kPgDn, "PgDn", -1, scan::kPgDn},
    {KeyId::kPgUp, "PgUp", -1, scan::kPgUp},
    {KeyId::kLeft, "Left", -1, scan::kLeft},
    {KeyId::kRight, "Right", -1, scan::kRight},
    {KeyId::kUp, "Up", -1, scan::kUp},
    {KeyId::kDown, "Down", -1, scan::kDown},
    {KeyId::kCtrlHome, "Ctrl-Home", -1, scan::kCtrlHome},
    {KeyId::kCtrlEnd, "Ctrl-End", -1, scan::kCtrlEnd},
    {KeyId::kCtrlLeft, "Ctrl-Left", -1, scan::kCtrlLeft},
    {KeyId::kCtrlRight, "Ctrl-Right", -1, scan::kCtrlRight},
    {KeyId::kCtrlPgUp, "Ctrl-PgUp", -1, scan::kCtrlPgUp},
    {KeyId::kCtrlPgDn, "Ctrl-PgDn", -1, scan::kCtrlPgDn},
    {KeyId::kF1, "F1", -1, scan::kF1},
    {KeyId::kF2, "F2", -1, scan::kF1 + 1},
    {KeyId::kF3, "F3", -1, scan::kF1 + 2},
    {KeyId::kF4, "F4", -1, scan::kF1 + 3},
    {KeyId::kF5, "F5", -1, scan::kF1 + 4},
    {KeyId::kF6, "F6", -1, scan::kF1 + 5},
    {KeyId::kF7, "F7", -1, scan::kF1 + 6},
    {KeyId::kF8, "F8", -1, scan::kF1 + 7},
    {KeyId::kF9, "F9", -1, scan::kF1 + 8},
    {KeyId::kF10, "F10", -1, scan::kF1 + 9},
    {KeyId::kF11, "F11", -1, scan::kF11},
    {KeyId::kF12, "F12", -1, scan::kF12},
    {KeyId::kCtrlAt, "Ctrl-@", -1, scan::kCtrlAt},
});

// An extended key's text is two bytes with a leading zero, so it must be handled with its length,
// not as a C string. F2 gives the bytes 0 and 60; Enter gives the single byte 13.
std::string TextOf(const NamedKey& key) {
  return key.code >= 0 ? std::string(1, static_cast<char>(key.code)) : ExtendedKey(key.scanCode);
}

}  // namespace

std::optional<std::string> TextOfKey(KeyId id) {
  for (const auto& key : kNamedKeys) {
    if (key.id == id) return TextOf(key);
  }
  return std::nullopt;
}

std::optional<std::string> KeyByName(std::string_view name) {
  for (const auto& key : kNamedKeys) {
    if (key.name == name) return TextOf(key);
  }
  return std::nullopt;
}

// "\r" comes back as "Enter" and "a" as itself; if two entries had the same text, the earlier name
// would win.
std::string KeyName(std::string_view text) {
  for (const auto& key : kNamedKeys) {
    if (TextOf(key) == text) return std::string(key.name);
  }
  return std::string(text);
}

}  // namespace korvant::console
