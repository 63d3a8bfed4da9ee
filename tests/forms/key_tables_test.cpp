/*
 * Checks the texts that stand for the keys and the table that tells special keys from typed
 * characters. BuildKeyCodes supplies the texts, BuildSpecialKeys lays them out in 40 slots, and
 * IsSpecialKey scans these until it meets the key or a slot holding the one-byte prefix.
 */
#include "forms/key_tables.h"

#include <gtest/gtest.h>

#include "console/keys.h"

namespace korvant::forms {
namespace {

using console::KeyByName;

TEST(KeyTables, SlotsHoldTheKeysInTableOrder) {
  const SpecialKeys table = BuildSpecialKeys(BuildKeyCodes());
  const char* names[] = {
      "Esc",      "Tab",       "Backspace",  "Home",      "End",       "Del", "Ins",  "Shift-Tab",
      "Enter",    "PgDn",      "PgUp",       "Left",      "Right",     "Up",  "Down", "Ctrl-Home",
      "Ctrl-End", "Ctrl-Left", "Ctrl-Right", "Ctrl-PgUp", "Ctrl-PgDn", "F1",  "F2",   "F3",
      "F4",       "F5",        "F6",         "F7",        "F8",        "F9",  "F10"};
  for (int slot = 1; slot <= 31; ++slot) {
    EXPECT_EQ(table.Slot(slot), *KeyByName(names[slot - 1])) << "slot " << slot;
  }
  // The slots behind the 31 keys hold the lone null byte, which ends a scan.
  for (int slot = 32; slot <= 40; ++slot) EXPECT_EQ(table.Slot(slot), std::string(1, '\0'));
}

TEST(KeyTables, KeyCodesAreTheKeyboardTexts) {
  const KeyCodes k = BuildKeyCodes();
  EXPECT_EQ(k.Esc, "\x1b");
  EXPECT_EQ(k.Enter, "\r");
  EXPECT_EQ(k.Backspace, "\b");
  EXPECT_EQ(k.Tab, "\t");
  // Extended keys are a null byte and a code, so their length must be given.
  EXPECT_EQ(k.ShiftTab, std::string("\0\x0f", 2));
  EXPECT_EQ(k.CtrlPgUp, std::string("\0\x84", 2));
  EXPECT_EQ(k.F[1], std::string("\0\x3b", 2));
  EXPECT_EQ(k.F[10], std::string("\0\x44", 2));
  EXPECT_EQ(k.Prefix, std::string(1, '\0'));
}

TEST(KeyTables, SpecialKeysAreFoundAndOthersAreNot) {
  const KeyCodes k = BuildKeyCodes();
  const SpecialKeys table = BuildSpecialKeys(k);
  for (const char* name : {"Home", "End", "Del", "Ins", "Left", "Right", "Backspace", "F10"}) {
    EXPECT_TRUE(IsSpecialKey(table, *KeyByName(name), k.Prefix)) << name;
  }
  // Alt-A has the prefix too, but no slot: the prefix alone does not make a key special.
  const std::string altA("\0\x1e", 2);
  for (const std::string& key : {altA, std::string("a"), std::string(" "), std::string("\x01")}) {
    EXPECT_FALSE(IsSpecialKey(table, key, k.Prefix));
  }
}

TEST(KeyTables, TheScanStopsAtTheFirstEndMarker) {
  const KeyCodes k = BuildKeyCodes();
  SpecialKeys table = BuildSpecialKeys(k);
  table.slots[5] = k.Prefix;  // slot 6 (Del) becomes an end marker
  // End, in slot 5, lies before the marker and is found; Enter, in slot 9, is still there but out
  // of reach.
  EXPECT_TRUE(IsSpecialKey(table, k.End, k.Prefix));
  EXPECT_FALSE(IsSpecialKey(table, k.Enter, k.Prefix));
}

}  // namespace
}  // namespace korvant::forms
