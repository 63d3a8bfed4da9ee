/*
 * Checks the arithmetic from model scores to a price, each step on its own with small hand-worked
 * tables. Scores become horse chances, coupled horses are added into interests, the public's
 * chances are blended in, and a chance gives fair odds and an expected return. ExpectChances stops
 * on a size mismatch before it indexes.
 */
#include "line/win_chances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvant::line {
namespace {

constexpr double kClose = 1e-12;

void ExpectChances(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], kClose) << k;
}

TEST(ModelChances, AreTheScaledScoresShareOfExp) {
  struct Case {
    std::vector<double> scores;
    double scale;
    std::vector<double> chances;
  };
  // A scale of ln 3 turns a lead of 1 into a ratio of 3 : 1, hence 0.75 and 0.25.
  const Case cases[] = {
      {{1, 0}, std::log(3.0), {0.75, 0.25}},
      {{0.5, 0.5, 0.5, 0.5}, 7, {0.25, 0.25, 0.25, 0.25}},
      {{2, 1, 0}, std::log(2.0), {4.0 / 7, 2.0 / 7, 1.0 / 7}},
      // No exponential overflows however large s u grows.
      {{1000, 0}, 1, {1, 0}},
      {{}, 3, {}},
  };
  for (const Case& c : cases) ExpectChances(ModelChances(c.scores, c.scale), c.chances);
}

TEST(InterestChances, AddTheCoupledHorses) {
  // Horses 0 and 2 map to interest 0: 0.5 + 0.2 = 0.7. The second call couples no horses and only
  // reorders them.
  ExpectChances(InterestChances(std::vector<double>{0.5, 0.3, 0.2}, std::vector<int>{0, 1, 0}, 2),
                {0.7, 0.3});
  ExpectChances(InterestChances(std::vector<double>{0.5, 0.3, 0.2}, std::vector<int>{2, 0, 1}, 3),
                {0.3, 0.2, 0.5});
}

TEST(CombinedChances, WeighTheModelAndThePublic) {
  struct Case {
    std::vector<double> model, crowd;
    PublicBlend blend;
    std::vector<double> combined;
  };
  // Each product is the model's chance to the first weight times the public's to the second, then
  // scaled to add to 1. In the last row both are sqrt(0.1875), so they come out even.
  const Case cases[] = {
      {{0.5, 0.5}, {0.8, 0.2}, {1, 1}, {0.8, 0.2}},          // 0.4 : 0.1
      {{2.0 / 3, 1.0 / 3}, {0.1, 0.9}, {2, 0}, {0.8, 0.2}},  // 4/9 : 1/9, the public ignored
      {{0.5, 0.5}, {0.0, 1.0}, {1, 0}, {0.5, 0.5}},          // a weight 0 takes no log of 0
      {{0.6, 0.4}, {0.3, 0.7}, {0, 1}, {0.3, 0.7}},          // the public alone
      {{0.25, 0.75}, {0.75, 0.25}, {0.5, 0.5}, {0.5, 0.5}},
  };
  for (const Case& c : cases) ExpectChances(CombinedChances(c.model, c.crowd, c.blend), c.combined);
}

TEST(PriceFigures, FairOddsAndExpectedReturn) {
  struct Case {
    double chance, odds, fair, expected;
  };
  // A chance of 0.25 is fair at 1 / 0.25 - 1 = 3; at odds of 3.5 it returns 0.25 * 4.5 - 1 =
  // 0.125.
  const Case cases[] = {
      {0.25, 3.5, 3, 0.125},
      {0.5, 0.8, 1, -0.1},
      {0.2, 4, 4, 0},
      {0.75, 0.2, 1.0 / 3, -0.1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FairOdds(c.chance), c.fair, kClose);
    EXPECT_NEAR(ExpectedReturn(c.chance, c.odds), c.expected, kClose);
  }
}

}  // namespace
}  // namespace korvant::line
