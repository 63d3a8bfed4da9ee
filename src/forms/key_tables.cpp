/*
 * Turns key codes into the texts that a read key is compared with, and answers membership
 * questions about them. BuildKeyCodes has to run first, because BuildSpecialKeys copies its texts
 * into a fixed array. The slots left over keep the prefix text, which is where the scan in
 * IsSpecialKey stops.
 */
#include "forms/key_tables.h"

#include "console/keys.h"

namespace korvant::forms {
namespace {

// The count constructor makes code 0 a text of length one; built from a C string it would be
// empty.
std::string Char(int code) {
  return std::string(1, static_cast<char>(code));
}

}  // namespace

KeyCodes BuildKeyCodes() {
  namespace scan = console::scan;
  using console::ExtendedKey;
  KeyCodes k;
  k.Prefix = Char(0);
  k.Esc = Char(27);
  k.Tab = Char(9);
  k.Backspace = Char(8);
  k.Home = ExtendedKey(scan::kHome);
  k.End = ExtendedKey(scan::kEnd);
  k.Del = ExtendedKey(scan::kDel);
  k.Ins = ExtendedKey(scan::kIns);
  k.ShiftTab = ExtendedKey(scan::kShiftTab);
  k.Enter = Char(13);
  k.PgDn = ExtendedKey(scan::kPgDn);
  k.PgUp = ExtendedKey(scan::kPgUp);
  k.Left = ExtendedKey(scan::kLeft);
  k.Right = ExtendedKey(scan::kRight);
  k.Up = ExtendedKey(scan::kUp);
  k.Down = ExtendedKey(scan::kDown);
  k.CtrlHome = ExtendedKey(scan::kCtrlHome);
  k.CtrlEnd = ExtendedKey(scan::kCtrlEnd);
  k.CtrlLeft = ExtendedKey(scan::kCtrlLeft);
  k.CtrlRight = ExtendedKey(scan::kCtrlRight);
  k.CtrlPgUp = ExtendedKey(scan::kCtrlPgUp);
  k.CtrlPgDn = ExtendedKey(scan::kCtrlPgDn);
  for (int n = 1; n <= kFunctionKeys; ++n) k.F[n] = ExtendedKey(scan::kF1 + n - 1);
  return k;
}

SpecialKeys BuildSpecialKeys(const KeyCodes& k) {
  SpecialKeys table;
  // Filling first makes each unused slot an end marker: 21 named keys and 10 function keys take
  // indexes 0 to 30, leaving 31 to 39.
  table.slots.fill(k.Prefix);
  const auto ordered = std::to_array<const std::string*>(
      {&k.Esc,     &k.Tab,      &k.Backspace, &k.Home,     &k.End,     &k.Del, &k.Ins,  &k.ShiftTab,
       &k.Enter,   &k.PgDn,     &k.PgUp,      &k.Left,     &k.Right,   &k.Up,  &k.Down, &k.CtrlHome,
       &k.CtrlEnd, &k.CtrlLeft, &k.CtrlRight, &k.CtrlPgUp, &k.CtrlPgDn});
  static_assert(ordered.size() + kFunctionKeys < kSpecialSlots, "room for an end marker");
  for (size_t i = 0; i < ordered.size(); ++i) table.slots[i] = *ordered[i];
  for (int n = 1; n <= kFunctionKeys; ++n) table.slots[ordered.size() + n - 1] = k.F[n];
  return table;
}

bool IsSpecialKey(const SpecialKeys& table, std::string_view key, std::string_view prefix) {
  for (const std::string& slot : table.slots) {
    // Compared before the marker test, so a key equal to the prefix alone matches at the first
    // marker.
    if (slot == key) return true;
    if (slot == prefix) return false;
  }
  return false;
}

bool IsFunctionKey(const KeyCodes& keys, std::string_view key) {
  for (int n = 1; n <= kFunctionKeys; ++n) {
    if (keys.F[n] == key) return true;
  }
  return false;
}

}  // namespace korvant::forms
