// The impact values of a small card, counted by hand.
#include <gtest/gtest.h>

#include "study_fixtures.h"

namespace korvant::study {
namespace {

HorseRatings Horse(float f1, float f2, float f3) {
  return {f1, f2, f3, 5, 5, 5, 5, 5};  // factors 4 to 8 the same for every horse
}

// Race 1: factor 1 top-rated horse 1 alone; factor 2 horses 1 and 2 tie at
//         the top; factor 3 all alike. Horse 1 won.
// Race 2: factor 1 and factor 3 top-rated horse 2; factor 2 alike. Horse 1 won.
// Race 3: factor 1 alike; factor 2 horses 2, 3 and 4 tie at the top; factor
//         3 top-rated horse 1. Horse 3 won.
std::vector<HandRace> SmallCard() {
  return {
      {{Horse(5, 4, 6), Horse(3, 4, 6), Horse(2, 1, 6)}, {1}},
      {{Horse(1, 3, 2), Horse(7, 3, 5)}, {1}},
      {{Horse(2, 1, 8), Horse(2, 6, 1), Horse(2, 6, 1), Horse(2, 6, 1)}, {3}},
  };
}

struct FactorCase {
  int factor;
  int topRated;
  double wins;      // a tie of k counts 1/k
  double expected;  // the sum of 1/n over the races counted
};

TEST(FactorImpactTest, SmallCardCountedByHand) {
  const StudyReport report = RunStudy(RacesOf(SmallCard()));
  const std::vector<FactorCase> cases{
      {0, 2, 1.0, 1.0 / 3 + 1.0 / 2},                // races 1 and 2: won, lost
      {1, 2, 1.0 / 2 + 1.0 / 3, 1.0 / 3 + 1.0 / 4},  // races 1 and 3: both tied wins
      {2, 2, 0.0, 1.0 / 2 + 1.0 / 4},                // races 2 and 3: both lost
  };
  for (const FactorCase& c : cases) {
    const FactorFigures& figures = report.factors[c.factor];
    EXPECT_EQ(figures.topRated, c.topRated) << c.factor;
    EXPECT_NEAR(figures.topRatedWinners, c.wins, 1e-12) << c.factor;
    EXPECT_NEAR(*figures.winRate, c.wins / c.topRated, 1e-12) << c.factor;
    EXPECT_NEAR(*figures.impactValue, c.wins / c.expected, 1e-12) << c.factor;
  }
  for (int j = 3; j < kFactorCount; ++j) {
    EXPECT_EQ(report.factors[j].topRated, 0) << j;
    EXPECT_FALSE(report.factors[j].impactValue) << j;
  }
}

// One rule with the fit: a factor whose ratings differ but total 0 shares
// out as 0 for every horse, so the fit leaves it out as the same for every
// horse, and the impact table does not count it either.
TEST(FactorImpactTest, AFactorTotallingZeroTellsNoHorseApart) {
  const std::vector<HandRace> races{{{Horse(-2, 1, 1), Horse(2, 1, 1)}, {2}},
                                    {{Horse(-2, 1, 1), Horse(3, 1, 2)}, {2}}};
  const StudyReport zero = RunStudy(RacesOf({races[0]}));
  EXPECT_EQ(zero.factors[0].topRated, 0);
  EXPECT_FALSE(zero.factors[0].impactValue);
  EXPECT_TRUE(HasMessage(zero, "stretch_drive is the same for every horse in every race"));
  const StudyReport both = RunStudy(RacesOf(races));  // the second race's total is 1
  EXPECT_EQ(both.factors[0].topRated, 1);
  EXPECT_EQ(both.factors[0].topRatedWinners, 1);
}

// Horse 1 rated highest on stretch_drive wins three races of two and loses
// one of four: wins 1, 1, 1, 0 over expected 1/2, 1/2, 1/2, 1/4, so
// v = 3 / 1.75 = 12/7; residuals w - v e are 1/7 three times and -3/7;
// their squares sum to 12/49, times 4/3 is 16/49; the standard error is
// 4/7 / 1.75 = 16/49.
TEST(FactorImpactTest, ImpactValueIntervalByTheDeltaMethod) {
  const auto race = [](int horses, int winner) {
    HandRace hand{{Horse(9, 5, 5)}, {winner}};
    for (int i = 1; i < horses; ++i) hand.horses.push_back(Horse(1, 5, 5));
    return hand;
  };
  const FactorFigures figures =
      RunStudy(RacesOf({race(2, 1), race(2, 1), race(2, 1), race(4, 2)})).factors[0];
  const double value = 12.0 / 7, se = 16.0 / 49;
  EXPECT_NEAR(*figures.impactValue, value, 1e-12);
  EXPECT_NEAR(*figures.impactValueLow, value - 1.959964 * se, 1e-6);
  EXPECT_NEAR(*figures.impactValueHigh, value + 1.959964 * se, 1e-6);
  // Never below 0, and none from a single race.
  const FactorFigures low = RunStudy(RacesOf({race(2, 1), race(2, 2), race(2, 2)})).factors[0];
  EXPECT_EQ(*low.impactValueLow, 0);
  EXPECT_FALSE(RunStudy(RacesOf({race(2, 1)})).factors[0].impactValueLow);
}

}  // namespace
}  // namespace korvant::study
