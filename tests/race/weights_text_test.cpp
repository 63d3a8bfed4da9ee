/*
 * Checks that a comma-separated text becomes a set of factor weights, or else a message saying
 * what is wrong with it.
 */
#include "race/weights_text.h"

#include <gtest/gtest.h>

namespace korvant::race {
namespace {

struct WeightsCase {
  const char* text;
  bool accepted;
  // Slot 0 belongs to no factor and stays 0; the eight numbers fill slots 1 to 8.
  FactorWeights weights;  // when accepted
  const char* problem;    // a part of the message when refused
};

TEST(WeightsTextTest, EightNumbersWhoseSumIsAboveZero) {
  // Single weights may be zero or negative as long as the sum is positive: -1 + 2.5 passes, 1 - 1
  // does not. An empty text counts as one part, hence "not 1".
  const std::vector<WeightsCase> cases{
      {"10,10,10,9,9,8,8,7", true, kFixedWeights, ""},
      {" 1 , 2,3 ,4,5,6,7, 8 ", true, {0, 1, 2, 3, 4, 5, 6, 7, 8}, ""},
      {"-1,0,0,0,0,0,0,2.5", true, {0, -1, 0, 0, 0, 0, 0, 0, 2.5f}, ""},
      {"+1,.5,0,0,0,0,0,0", true, {0, 1, 0.5f, 0, 0, 0, 0, 0, 0}, ""},
      {"1,2,3,4,5,6,7", false, {}, "not 7"},
      {"1,2,3,4,5,6,7,8,9", false, {}, "not 9"},
      {"1,2,3,4,,6,7,8", false, {}, "(weight 5) is not a number"},
      {"1,2,3,4,x,6,7,8", false, {}, "(weight 5) is not a number"},
      {"1,2,3,4,5,6,7,1e3", false, {}, "(weight 8) is not a number"},
      {"1,2,3,4,5,6,7,inf", false, {}, "(weight 8) is not a number"},
      {"1,2,3,4,5,6,7,1-2", false, {}, "(weight 8) is not a number"},
      {"0,0,0,0,0,0,0,0", false, {}, "sum must be above 0"},
      {"1,-1,0,0,0,0,0,0", false, {}, "sum must be above 0"},
      {"", false, {}, "not 1"},
  };
  for (const WeightsCase& c : cases) {
    const auto parsed = ParseWeights(c.text);
    // Must be an assertion, since std::get below throws when the other alternative is held.
    ASSERT_EQ(std::holds_alternative<FactorWeights>(parsed), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(std::get<FactorWeights>(parsed), c.weights) << c.text;
    } else {
      EXPECT_NE(std::get<std::string>(parsed).find(c.problem), std::string::npos)
          << c.text << ": " << std::get<std::string>(parsed);
    }
  }
}

}  // namespace
}  // namespace korvant::race
