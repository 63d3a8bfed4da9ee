/*
 * Checks the verdict on a date text of two-character parts, given a field type and an options
 * text. The table covers month lengths, leap years, blanks and day-first order, and a last test
 * covers field types other than "D".
 */
#include "rules/date_check.h"

#include <gtest/gtest.h>

namespace korvant::rules {
namespace {

struct DateCase {
  const char* date;
  const char* options;
  DateVerdict verdict;
};

class DateCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateCases, MonthAndDayAreChecked) {
  const DateCase& c = GetParam();
  EXPECT_EQ(CheckDate("D", c.date, c.options), c.verdict) << "[" << c.date << "]";
}

constexpr DateVerdict kPass = DateVerdict::kGood;
constexpr DateVerdict kMonth = DateVerdict::kBadMonth;
constexpr DateVerdict kDay = DateVerdict::kBadDay;

// Blanks are treated by position. A day of "3 " counts as 30, which April takes and February
// refuses, while " 3" is a bad day. A month needs both digits, so "1 " is refused, yet a wholly
// blank date passes. "@E" anywhere in the options puts the day first.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateCases,
    ::testing::Values(DateCase{"  /  /  ", "", kPass},
                      DateCase{"02/29/00", "", kDay},  // 1900 is no leap year
                      DateCase{"02/29/04", "", kPass}, DateCase{"02/30/04", "", kDay},
                      DateCase{"02/28/01", "", kPass}, DateCase{"02/29/96", "", kPass},
                      DateCase{"04/31/99", "", kDay}, DateCase{"05/31/99", "", kPass},
                      DateCase{"06/30/99", "", kPass}, DateCase{"11/31/99", "", kDay},
                      DateCase{"13/01/99", "", kMonth}, DateCase{"00/10/99", "", kMonth},
                      DateCase{"1 /10/99", "", kMonth}, DateCase{" 1/10/99", "", kMonth},
                      DateCase{"13/45/99", "", kMonth},  // a bad month hides a bad day
                      DateCase{"05/00/99", "", kDay}, DateCase{"05/3 /99", "", kPass},
                      DateCase{"04/3 /99", "", kPass}, DateCase{"02/3 /04", "", kDay},
                      DateCase{"05/ 3/99", "", kDay}, DateCase{"05/  /99", "", kDay},
                      DateCase{"02/29/  ", "", kDay},  // a blank year reads as 1900
                      DateCase{"12/31/  ", "", kPass}, DateCase{"12/01/  ", "", kPass},
                      DateCase{"31/12/99", "@E", kPass}, DateCase{"12/31/99", "@E", kMonth},
                      DateCase{"29/02/04", "x@E", kPass}, DateCase{"29/02/00", "@E", kDay}));

// The same text is a bad month under "D", so it is the field type alone that lets it pass here.
TEST(CheckDate, OnlyDateFieldsAreChecked) {
  EXPECT_EQ(CheckDate("S", "13/45/99", ""), kPass);
  EXPECT_EQ(CheckDate("I", "13/45/99", ""), kPass);
}

}  // namespace
}  // namespace korvant::rules
