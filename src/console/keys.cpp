#include "console/keys.h"

#include <array>
#include <utility>

namespace korvant::console {
namespace {

struct NamedKey {
  std::string_view name;
  int code;      // character code of an ordinary key, or -1
  int scanCode;  // scan code of an extended key
};

constexpr std::array<NamedKey, 31> kNamedKeys{{
    {"Esc", 27, 0},
    {"Tab", 9, 0},
    {"Backspace", 8, 0},
    {"Enter", 13, 0},
    {"Home", -1, scan::kHome},
    {"End", -1, scan::kEnd},
    {"Del", -1, scan::kDel},
    {"Ins", -1, scan::kIns},
    {"Shift-Tab", -1, scan::kShiftTab},
    {"PgDn", -1, scan::kPgDn},
    {"PgUp", -1, scan::kPgUp},
    {"Left", -1, scan::kLeft},
    {"Right", -1, scan::kRight},
    {"Up", -1, scan::kUp},
    {"Down", -1, scan::kDown},
    {"Ctrl-Home", -1, scan::kCtrlHome},
    {"Ctrl-End", -1, scan::kCtrlEnd},
    {"Ctrl-Left", -1, scan::kCtrlLeft},
    {"Ctrl-Right", -1, scan::kCtrlRight},
    {"Ctrl-PgUp", -1, scan::kCtrlPgUp},
    {"Ctrl-PgDn", -1, scan::kCtrlPgDn},
    {"F1", -1, 59},
    {"F2", -1, 60},
    {"F3", -1, 61},
    {"F4", -1, 62},
    {"F5", -1, 63},
    {"F6", -1, 64},
    {"F7", -1, 65},
    {"F8", -1, 66},
    {"F9", -1, 67},
    {"F10", -1, 68},
}};

std::string TextOf(const NamedKey& key) {
  return key.code >= 0 ? std::string(1, static_cast<char>(key.code)) : ExtendedKey(key.scanCode);
}

}  // namespace

std::optional<std::string> KeyByName(std::string_view name) {
  for (const auto& key : kNamedKeys) {
    if (key.name == name) return TextOf(key);
  }
  return std::nullopt;
}

std::string KeyName(std::string_view text) {
  for (const auto& key : kNamedKeys) {
    if (TextOf(key) == text) return std::string(key.name);
  }
  return std::string(text);
}

}  // namespace korvant::console
