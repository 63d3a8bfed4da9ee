/*
 * Checks that spellings of one whole race number share a value, and that each text yields the list
 * of its spellings.
 */
#include "race/race_number.h"

#include <gtest/gtest.h>

namespace korvant::race {
namespace {

TEST(RaceNumber, AWholeNumberCountsByItsValueAndAnyOtherTextAsItStands) {
  const struct {
    const char* number;
    const char* value;
    // Order matters: the spelling given comes first, so "07" lists "07", "7", " 7" while "7"
    // starts with "7".
    std::vector<std::string> spellings;
  } cases[] = {
      {"7", "7", {"7", "07", " 7"}},
      {"07", "7", {"07", "7", " 7"}},
      {" 7", "7", {" 7", "7", "07"}},
      {"00", "0", {"00", "0", " 0"}},
      {"12", "12", {"12"}},
      {"+7", "+7", {"+7"}},
      {"-", "-", {"-"}},
      {"", "", {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaceNumberValue(c.number), c.value) << '"' << c.number << '"';
    EXPECT_EQ(RaceNumberSpellings(c.number), c.spellings) << '"' << c.number << '"';
    EXPECT_LE(c.spellings.size(), kMaxRaceNumberSpellings);
  }
}

}  // namespace
}  // namespace korvant::race
