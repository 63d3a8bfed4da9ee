/*
 * Checks LikeliestFinishes against finishing orders worked out by hand, for two places and for
 * three. ExpectFinishes compares a whole result in order, so the tables fix the ranking as well as
 * the chances. Other tests cover the cut to the default count and inputs that leave no finish to
 * offer.
 */
#include "line/harville.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvant::line {
namespace {

struct Finish {
  std::array<int, 3> interests;
  double chance;
};

// ASSERT_EQ leaves this helper before a shorter result could be indexed. Only the first `places`
// interests are compared, so with two places the third number in a table is filler.
void ExpectFinishes(const std::vector<ExoticBet>& got, const std::vector<Finish>& want,
                    int places) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    for (int p = 0; p < places; ++p)
      EXPECT_EQ(got[k].interests[static_cast<std::size_t>(p)],
                want[k].interests[static_cast<std::size_t>(p)])
          << k;
    EXPECT_NEAR(got[k].chance, want[k].chance, 1e-12) << k;
    // The payoff is for a bet of 2: a chance of 0.3 pays 2 / 0.3, about 6.67.
    EXPECT_NEAR(got[k].fairPayoff, 2 / want[k].chance, 1e-9) << k;
  }
}

// q = 0.5, 0.3, 0.2: P(i, j) = q_i q_j / (1 - q_i) by hand; with three
// horses the third is the one left, so each trifecta has its exacta's chance.
const std::vector<Finish> kThreeHorses = {
    {{0, 1, 2}, 0.3},         // 0.5 * 0.3 / 0.5
    {{1, 0, 2}, 0.15 / 0.7},  // 0.3 * 0.5 / 0.7
    {{0, 2, 1}, 0.2},         // 0.5 * 0.2 / 0.5
    {{2, 0, 1}, 0.125},       // 0.2 * 0.5 / 0.8
    {{1, 2, 0}, 0.06 / 0.7},  // 0.3 * 0.2 / 0.7
    {{2, 1, 0}, 0.075},       // 0.2 * 0.3 / 0.8
};

TEST(Harville, ExactasAndTrifectasOfThreeHorses) {
  const std::vector<double> q{0.5, 0.3, 0.2};
  ExpectFinishes(LikeliestFinishes(q, 2), kThreeHorses, 2);
  ExpectFinishes(LikeliestFinishes(q, 3), kThreeHorses, 3);
}

TEST(Harville, EqualChancesGoInTheOrderOfTheInterests) {
  // 0.4 * 0.3 / 0.6 = 0.2 twice, 0.3 * 0.4 / 0.7 twice, 0.09 / 0.7 twice.
  const std::vector<double> q{0.4, 0.3, 0.3};
  ExpectFinishes(LikeliestFinishes(q, 2),
                 {{{0, 1, 0}, 0.2},
                  {{0, 2, 0}, 0.2},
                  {{1, 0, 0}, 0.12 / 0.7},
                  {{2, 0, 0}, 0.12 / 0.7},
                  {{1, 2, 0}, 0.09 / 0.7},
                  {{2, 1, 0}, 0.09 / 0.7}},
                 2);
}

TEST(Harville, KeepsTheLikeliestTenOfAFourHorseTrifecta) {
  const std::vector<double> q{0.4, 0.3, 0.2, 0.1};
  // Four horses fill three places in 4 * 3 * 2 = 24 ways, so a limit of 100 cuts nothing.
  const std::vector<ExoticBet> all = LikeliestFinishes(q, 3, 100);
  ASSERT_EQ(all.size(), 24u);
  double total = 0;
  for (const ExoticBet& bet : all) total += bet.chance;
  EXPECT_NEAR(total, 1, 1e-12);  // every order of four has its chance, and they add up
  // 0.4 * 0.3 * 0.2 / (0.6 * 0.3), the likeliest.
  EXPECT_NEAR(all[0].chance, 0.024 / 0.18, 1e-12);
  const std::vector<ExoticBet> ten = LikeliestFinishes(q, 3);
  ASSERT_EQ(ten.size(), kExoticsShown);
  for (std::size_t k = 0; k < ten.size(); ++k) EXPECT_EQ(ten[k].interests, all[k].interests);
}

TEST(Harville, ACertainWinnerLeavesNoSecondPlace) {
  // A winner with chance 1 leaves 1 - q = 0 to divide by, so no order is offered; in the next
  // check two horses cannot fill three places.
  EXPECT_TRUE(LikeliestFinishes(std::vector<double>{1, 0}, 2).empty());
  EXPECT_TRUE(LikeliestFinishes(std::vector<double>{0.6, 0.4}, 3).empty());
}

}  // namespace
}  // namespace korvant::line
