/*
 * Runs tables of cases through ReadDate and RaceFilter::Takes. A date written MM/DD/YY becomes one
 * integer in the order year, month, day, so a filter's first and last day can be compared with a
 * card's date as plain numbers. Text that is no real date gives no key, and a filter with a date
 * limit turns such a card away.
 */
#include "study/race_filter.h"

#include <gtest/gtest.h>

namespace korvant::study {
namespace {

struct DateCase {
  const char* text;
  std::optional<DateKey> key;
};

// Year 70 gives 1970 and 69 gives 2069. The century is settled before the day is checked: 02/29/24
// stands because 2024 is a leap year, while 02/29/91 fails. Single-digit months, dashes and
// four-digit years are refused too.
TEST(RaceFilterTest, DatesWithTheCenturyTurningAtSeventy) {
  const std::vector<DateCase> cases{
      {"06/14/91", 19910614},     {"01/01/70", 19700101},     {"12/31/69", 20691231},
      {"02/29/24", 20240229},     {"03/05/00", 20000305},     {"  /  /  ", std::nullopt},
      {"13/01/91", std::nullopt}, {"04/31/91", std::nullopt}, {"02/29/91", std::nullopt},
      {"6/14/91", std::nullopt},  {"06-14-91", std::nullopt}, {"06/14/1991", std::nullopt},
      {"0a/14/91", std::nullopt},
  };
  for (const DateCase& c : cases) EXPECT_EQ(ReadDate(c.text), c.key) << c.text;
}

race::RaceCard Card(const char* date, const char* track) {
  race::RaceCard card;
  card.RaceDate = date;
  card.TrackName = track;
  return card;
}

struct FilterCase {
  const char* what;
  RaceFilter filter;
  race::RaceCard card;
  bool taken;
};

TEST(RaceFilterTest, TrackWholeCaseIgnoredAndDatesInclusive) {
  const RaceFilter santaAnita{"santa anita park", {}, {}};
  // Both ends belong to the range: 19910101 and 19911231 pass, 19901231 does not.
  const RaceFilter in1991{{}, 19910101, 19911231};
  const std::vector<FilterCase> cases{
      {"no limits", {}, Card("  /  /  ", ""), true},
      {"track, other case", santaAnita, Card("06/14/91", "Santa Anita Park"), true},
      {"track, blanks after it", santaAnita, Card("06/14/91", "Santa Anita Park    "), true},
      {"track, only a beginning", santaAnita, Card("06/14/91", "Santa Anita"), false},
      {"track, longer", santaAnita, Card("06/14/91", "Santa Anita Park East"), false},
      {"first day", in1991, Card("01/01/91", ""), true},
      {"last day", in1991, Card("12/31/91", ""), true},
      {"day before", in1991, Card("12/31/90", ""), false},
      {"09 is 2009, after the limit", {{}, {}, 19991231}, Card("06/14/09", ""), false},
      {"no date with a limit", {{}, 19000101, {}}, Card("  /  /  ", ""), false},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(c.filter.Takes(c.card), c.taken) << c.what;
}

}  // namespace
}  // namespace korvant::study
