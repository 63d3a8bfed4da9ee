#pragma once
// The key texts the engine reacts to, and the table of keys that end editing
// or move the cursor. Built once when the engine starts; never changed.

#include <array>
#include <string>
#include <string_view>

namespace korvant::forms {

inline constexpr int kFunctionKeys = 10;

struct KeyCodes {
  std::string Prefix;  // the one-character text of code 0 that starts an extended key
  std::string Esc, Tab, Backspace, Home, End, Del, Ins, ShiftTab, Enter, PgDn, PgUp;
  std::string Left, Right, Up, Down, CtrlHome, CtrlEnd, CtrlLeft, CtrlRight, CtrlPgUp, CtrlPgDn;
  std::array<std::string, kFunctionKeys + 1> F;  // F[1] to F[10]; F[0] unused
};

inline constexpr int kSpecialSlots = 40;

// Slots 1 to 40; a slot holding the prefix text marks the end of the keys.
struct SpecialKeys {
  std::array<std::string, kSpecialSlots> slots;
  const std::string& Slot(int n) const { return slots.at(static_cast<size_t>(n - 1)); }
};

KeyCodes BuildKeyCodes();
SpecialKeys BuildSpecialKeys(const KeyCodes& keys);

// True when key stands in the table before its first end marker.
bool IsSpecialKey(const SpecialKeys& table, std::string_view key, std::string_view prefix);

// True for F1 to F10.
bool IsFunctionKey(const KeyCodes& keys, std::string_view key);

}  // namespace korvant::forms
