// Entry marks: a few letters or digits, one entry whatever their case.
#include "rules/entry_mark.h"

#include <gtest/gtest.h>

namespace korvant::rules {
namespace {

// Marks come back in capitals, so "1a" and "1A" are equal, and a refused text leaves the mark
// empty. Empty text is good and means no mark. The last case is one accented letter in two UTF-8
// bytes, short enough, so it fails for its characters and not its length.
TEST(ReadEntryMark, TakesShortMarksOfLettersAndDigits) {
  struct Case {
    const char* text;
    EntryMarkRule rule;
    const char* mark;
  };
  for (const Case& c :
       {Case{"", EntryMarkRule::kGood, ""}, Case{"1", EntryMarkRule::kGood, "1"},
        Case{"1a", EntryMarkRule::kGood, "1A"}, Case{"Abc", EntryMarkRule::kGood, "ABC"},
        Case{"1234", EntryMarkRule::kTooLong, ""},
        Case{"1 A", EntryMarkRule::kNotLetterOrDigit, ""},
        Case{"1-", EntryMarkRule::kNotLetterOrDigit, ""},
        Case{"\xc3\xa9", EntryMarkRule::kNotLetterOrDigit, ""}}) {
    const EntryMarkRead read = ReadEntryMark(c.text);
    EXPECT_EQ(read.rule, c.rule) << c.text;
    EXPECT_EQ(read.mark, c.mark) << c.text;
  }
  EXPECT_EQ(EntryMarkRuleText(), "an entry mark of 1 to 3 letters or digits");
}

}  // namespace
}  // namespace korvant::rules
