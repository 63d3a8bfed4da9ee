// What each key does in the race picker, one row a key.
#include "picker/picker_keys.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "picker/saved_races.h"

namespace korvant::picker {
namespace {

using testing::ManyRaces;

std::string Key(const char* name) {
  const auto key = console::KeyByName(name);
  return key ? *key : std::string(name);  // a name that is no key is typed text
}

struct KeyCase {
  const char* before;  // the filter before the key
  const char* key;
  PickerStep step;
  const char* after;         // the filter after it
  std::size_t cursorBefore;  // the cursor before and after
  std::size_t cursorAfter;
};

TEST(PickerKeys, EachKeyMovesFiltersChoosesOrLeaves) {
  const KeyCase cases[] = {
      {"", "Down", PickerStep::kShown, "", 3, 4},
      {"", "Up", PickerStep::kShown, "", 3, 2},
      {"", "PgDn", PickerStep::kShown, "", 3, 13},
      {"", "PgUp", PickerStep::kShown, "", 13, 3},
      {"", "Home", PickerStep::kShown, "", 13, 0},
      {"", "End", PickerStep::kShown, "", 3, 29},
      {"", "Ctrl-Home", PickerStep::kShown, "", 13, 0},
      {"", "Ctrl-End", PickerStep::kShown, "", 3, 29},
      {"", "Up", PickerStep::kShown, "", 0, 0},  // at the top: nothing to refuse
      {"", "d", PickerStep::kShown, "d", 3, 3},
      {"del", " ", PickerStep::kShown, "del ", 3, 3},
      {"", "~", PickerStep::kShown, "~", 3, 0},
      {"del", "Backspace", PickerStep::kShown, "de", 3, 3},
      {"", "Backspace", PickerStep::kRefused, "", 3, 3},
      {"del", "Esc", PickerStep::kShown, "", 3, 3},  // first Esc: the filter goes
      {"", "Esc", PickerStep::kLeave, "", 3, 3},     // second: the picker ends
      {"", "Enter", PickerStep::kOpen, "", 3, 3},
      {"xyz", "Enter", PickerStep::kRefused, "xyz", 0, 0},  // nothing to open
      {"", "F1", PickerStep::kRefused, "", 3, 3},
      {"", "Tab", PickerStep::kRefused, "", 3, 3},
      {"", "\x7f", PickerStep::kRefused, "", 3, 3},
      {"", "\xe9", PickerStep::kRefused, "", 3, 3},  // no track or name holds it
      {"del mar del mar del ", "r", PickerStep::kRefused, "del mar del mar del ", 0, 0},
  };
  for (const KeyCase& c : cases) {
    RacePicker picker(ManyRaces(30), 10);
    for (const char* ch = c.before; *ch != '\0'; ++ch) picker.Type(*ch);
    while (picker.Cursor() && *picker.Cursor() < c.cursorBefore) picker.Down();
    EXPECT_EQ(ApplyKey(picker, Key(c.key)), c.step) << c.before << " + " << c.key;
    EXPECT_EQ(picker.Filter(), c.after) << c.before << " + " << c.key;
    EXPECT_EQ(picker.Cursor().value_or(0), c.cursorAfter) << c.before << " + " << c.key;
  }
}

TEST(PickerKeys, TheFilterHoldsAsManyCharactersAsATrackName) {
  RacePicker picker(ManyRaces(2), 10);
  for (std::size_t k = 0; k < kFilterLength; ++k)
    EXPECT_EQ(ApplyKey(picker, "a"), PickerStep::kShown);
  EXPECT_EQ(ApplyKey(picker, "a"), PickerStep::kRefused);
  EXPECT_EQ(picker.Filter().size(), kFilterLength);
}

}  // namespace
}  // namespace korvant::picker
