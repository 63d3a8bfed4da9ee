// A race date as written on a card or an option, and the one window of
// two-digit years.
#include "rules/race_date.h"

#include <gtest/gtest.h>

namespace korvant::rules {
namespace {

// The window spans a hundred years, so each two-digit year has exactly one full year. Both sides
// of the seam are tested: 69 gives 2069 and 70 gives 1970.
TEST(WindowYear, SeventyToNinetyNineAreThe1900sTheRestThe2000s) {
  EXPECT_EQ(WindowYear(70), 1970);
  EXPECT_EQ(WindowYear(99), 1999);
  EXPECT_EQ(WindowYear(0), 2000);
  EXPECT_EQ(WindowYear(69), 2069);
  EXPECT_EQ(kWindowFirstYear, 1970);
  EXPECT_EQ(kWindowLastYear, 2069);
}

// A four-digit-year date is rewritten to the form's MM/DD/YY, and an empty text becomes the blank
// date. A partly typed date such as "05/3 /99" is good and kept with its blank.
TEST(ReadDate, EachRuleAndTheValueTheFormKeeps) {
  struct Case {
    const char* text;
    DateRule rule;
    const char* value;  // when good
  };
  constexpr DateRule kGood = DateRule::kGood;
  // "2091-06-14" would be kept as "06/14/91", which reads back as 1991, so it is refused instead
  // of changing century. A 00 year is taken as 1900, which had no leap day, so February 29 gets a
  // rule of its own while "02/28/00" passes.
  for (const Case& c :
       {Case{"", kGood, "  /  /  "}, Case{"  /  /  ", kGood, "  /  /  "},
        Case{"06/14/91", kGood, "06/14/91"}, Case{"05/3 /99", kGood, "05/3 /99"},
        Case{"1991-06-14", kGood, "06/14/91"}, Case{"2069-12-31", kGood, "12/31/69"},
        Case{"1970-01-01", kGood, "01/01/70"}, Case{"2004-02-29", kGood, "02/29/04"},
        // The window: the century must read back from the two digits.
        Case{"2091-06-14", DateRule::kOutsideWindow, ""},
        Case{"1891-06-14", DateRule::kOutsideWindow, ""},
        Case{"1969-12-31", DateRule::kOutsideWindow, ""},
        Case{"2070-01-01", DateRule::kOutsideWindow, ""},
        Case{"0000-01-01", DateRule::kOutsideWindow, ""},
        // The form's calendar check, with the 1900 count of 00 told apart.
        Case{"13/01/91", DateRule::kBadMonth, ""}, Case{"1991-13-01", DateRule::kBadMonth, ""},
        Case{"04/31/91", DateRule::kBadDay, ""}, Case{"1991-02-29", DateRule::kBadDay, ""},
        Case{"02/29/00", DateRule::kLeapDayOf00, ""},
        Case{"2000-02-29", DateRule::kLeapDayOf00, ""}, Case{"02/28/00", kGood, "02/28/00"},
        // Shapes the form cannot hold.
        Case{"6/14/91", DateRule::kNotADate, ""}, Case{"06-14-91", DateRule::kNotADate, ""},
        Case{"91-06-14", DateRule::kNotADate, ""}, Case{"1991-6-14", DateRule::kNotADate, ""},
        Case{"1991/06/14", DateRule::kNotADate, ""}, Case{"06/14/9a", DateRule::kNotADate, ""},
        Case{"06/14/911", DateRule::kNotADate, ""}}) {
    const DateRead read = ReadDate(c.text);
    EXPECT_EQ(read.rule, c.rule) << c.text;
    if (c.rule == kGood) {
      EXPECT_EQ(read.value, c.value) << c.text;
    }
  }
}

// The key is year * 10000 + month * 100 + day: "06/14/91" gives 19910000 + 600 + 14 = 19910614.
// Comparing keys as numbers therefore puts dates in calendar order.
TEST(DateKeyOf, DigitsOnlyUnderTheWindow) {
  EXPECT_EQ(DateKeyOf("06/14/91"), 19910614);
  EXPECT_EQ(DateKeyOf("06/14/01"), 20010614);
  EXPECT_EQ(DateKeyOf("12/31/69"), 20691231);
  EXPECT_EQ(DateKeyOf("01/01/70"), 19700101);
  // Good for ReadDate does not mean there is a key: a blank or partly typed date has none, so
  // callers must handle nullopt.
  EXPECT_EQ(DateKeyOf("  /  /  "), std::nullopt);
  EXPECT_EQ(DateKeyOf("05/3 /99"), std::nullopt);
  EXPECT_EQ(DateKeyOf("02/29/00"), std::nullopt);
  EXPECT_EQ(DateKeyOf("13/01/91"), std::nullopt);
  // Only the form's own shape has a key; a four-digit-year date has to pass through ReadDate
  // first.
  EXPECT_EQ(DateKeyOf("1991-06-14"), std::nullopt);
}

}  // namespace
}  // namespace korvant::rules
