// The one grammar of a race ID, for the command line and a card's id column.
#include "rules/race_id.h"

#include <gtest/gtest.h>

namespace korvant::rules {
namespace {

TEST(ReadRaceId, DigitsForEveryIdAStoreCanHoldAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<RaceId> id;
  };
  for (const Case& c :
       {Case{"1", 1}, Case{"42", 42}, Case{"007", 7},      // leading zeros are the same number
        Case{"999999999999999999", 999999999999999999},    // 18 digits
        Case{"1000000000000000000", 1000000000000000000},  // 19 digits: still an ID
        Case{"9223372036854775807", kHighestRaceId}, Case{"9223372036854775808", std::nullopt},
        Case{"99999999999999999999", std::nullopt}, Case{"0", std::nullopt},
        Case{"000", std::nullopt}, Case{"-3", std::nullopt}, Case{"+3", std::nullopt},
        Case{" 3", std::nullopt}, Case{"3 ", std::nullopt}, Case{"3.0", std::nullopt},
        Case{"12x", std::nullopt}, Case{"", std::nullopt}, Case{"last", std::nullopt}}) {
    EXPECT_EQ(ReadRaceId(c.text), c.id) << c.text;
  }
}

}  // namespace
}  // namespace korvant::rules
