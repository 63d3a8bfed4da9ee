/*
 * Checks the two-way mapping between key ids, the text a key delivers and key names. One test
 * sweeps the fixed keys for distinct texts and names that lead back, a table pins exact texts for
 * samples, and the last test covers inputs that must give no text.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvant::console {
namespace {

// Every key that always reads the same has one text of its own, and a name
// that leads back to it.
TEST(Keys, EachFixedKeyHasItsOwnTextAndAName) {
  std::set<std::string> texts;
  // The sweep counts through the enum's numeric values, so an id placed between kEsc and kCtrlAt
  // has to have a fixed text and a name too.
  for (int id = static_cast<int>(KeyId::kEsc); id <= static_cast<int>(KeyId::kCtrlAt); ++id) {
    const auto text = TextOfKey(static_cast<KeyId>(id));
    ASSERT_TRUE(text) << "key " << id;
    EXPECT_TRUE(texts.insert(*text).second) << "key " << id << " shares its text";
    const std::string name = KeyName(*text);
    // A name equal to the raw text counts as no name.
    EXPECT_NE(name, *text) << "key " << id << " has no name";
    EXPECT_EQ(KeyByName(name), text) << name;
  }
}

struct NamedCase {
  KeyId id;
  const char* name;
  std::string text;
};

class NamedKeys : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedKeys, ReadAsTheKeyboardDeliversThem) {
  EXPECT_EQ(TextOfKey(GetParam().id), GetParam().text);
  EXPECT_EQ(KeyByName(GetParam().name), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, NamedKeys,
    ::testing::Values(NamedCase{KeyId::kEsc, "Esc", "\x1b"},
                      NamedCase{KeyId::kEnter, "Enter", "\r"},
                      NamedCase{KeyId::kBackspace, "Backspace", "\b"},
                      NamedCase{KeyId::kF1, "F1", ExtendedKey(59)},
                      NamedCase{KeyId::kF10, "F10", ExtendedKey(68)},
                      NamedCase{KeyId::kCtrlPgUp, "Ctrl-PgUp", ExtendedKey(132)},
                      NamedCase{KeyId::kShiftTab, "Shift-Tab", ExtendedKey(15)},
                      NamedCase{KeyId::kCtrlAt, "Ctrl-@", ExtendedKey(3)}));

TEST(Keys, CharactersAltLettersAndTheRedrawHaveNoFixedText) {
  for (KeyId id : {KeyId::kChar, KeyId::kAlt, KeyId::kRedraw}) {
    EXPECT_EQ(TextOfKey(id), std::nullopt);
  }
  // An unknown name gives nullopt, not an empty text.
  EXPECT_EQ(KeyByName("Ctrl-Q"), std::nullopt);
}

}  // namespace
}  // namespace korvant::console
