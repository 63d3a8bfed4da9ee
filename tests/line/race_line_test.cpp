/*
 * Prices a small race through PriceRace and checks the figures of the resulting line. Both tests
 * start from the inputs of Coupled and change only what a case needs: the blend, the reason for no
 * stakes, or a missing price. The expected stakes come from KellyAllocation, so the test shows
 * which chances and odds must reach it.
 */
#include "line/race_line.h"

#include <gtest/gtest.h>

#include "line/kelly_stakes.h"

namespace korvant::line {
namespace {

// Three horses, the last two coupled: interests p = 0.5 and 0.5.
LineInputs Coupled() {
  LineInputs inputs;
  inputs.horseChances = {0.5, 0.3, 0.2};
  // Horses 1 and 2 share interest 1, whose chance is 0.3 + 0.2. The odds and public chances below
  // are per interest, not per horse.
  inputs.interestOf = {0, 1, 1};
  inputs.interests = 2;
  inputs.odds = {2.0, 0.5};
  inputs.publicChances = std::vector<double>{0.2, 0.8};
  inputs.kelly = 1;
  return inputs;
}

TEST(PriceRace, UsesTheCombinedChanceWhereThereIsOne) {
  struct Case {
    const char* what;
    std::optional<PublicBlend> blend;
    double q0;  // the first interest's chance the line prices with
  } cases[] = {
      {"the model alone", std::nullopt, 0.5},
      // c proportional to p pi: 0.1 against 0.4.
      {"combined", PublicBlend{1, 1}, 0.2},
  };
  for (const Case& c : cases) {
    LineInputs inputs = Coupled();
    inputs.blend = c.blend;
    const RaceLine line = PriceRace(inputs);
    ASSERT_EQ(line.interests.size(), 2u);
    const InterestLine& first = line.interests[0];
    // The blend leaves the model's own chance as it was; only `chance` moves.
    EXPECT_DOUBLE_EQ(first.model, 0.5) << c.what;
    EXPECT_DOUBLE_EQ(line.interests[1].model, 0.5) << c.what;
    EXPECT_EQ(first.combined.has_value(), c.blend.has_value()) << c.what;
    EXPECT_NEAR(first.chance, c.q0, 1e-15) << c.what;
    EXPECT_NEAR(first.fairOdds, 1 / c.q0 - 1, 1e-12) << c.what;
    // Odds of 2 return 3 per unit staked: 0.5 * 3 - 1 = 0.5 with the model alone, 0.2 * 3 - 1 =
    // -0.4 combined, so only the first is an overlay.
    EXPECT_NEAR(*first.expectedReturn, c.q0 * 3 - 1, 1e-12) << c.what;
    EXPECT_EQ(first.overlay, c.q0 * 3 > 1) << c.what;
    EXPECT_DOUBLE_EQ(*first.publicChance, 0.2) << c.what;
    const std::vector<WinBet> bets{{first.chance, 2.0}, {line.interests[1].chance, 0.5}};
    const std::vector<double> kelly = KellyAllocation(bets, 1).fractions;
    EXPECT_TRUE(line.staked) << c.what;
    EXPECT_NEAR(first.stake, kelly[0], 1e-12) << c.what;
    EXPECT_NEAR(line.interests[1].stake, kelly[1], 1e-12) << c.what;
  }
}

TEST(PriceRace, StakesNothingWithoutTrustedOdds) {
  LineInputs mistyped = Coupled();
  mistyped.noStakes = "a price may be mistyped";
  LineInputs missing = Coupled();
  missing.odds[1] = std::nullopt;
  missing.publicChances = std::nullopt;
  for (const LineInputs& inputs : {mistyped, missing}) {
    const RaceLine line = PriceRace(inputs);
    EXPECT_FALSE(line.staked);
    // One missing price stops the stakes of the whole race, also for the interest whose odds are
    // known.
    for (const InterestLine& interest : line.interests) EXPECT_EQ(interest.stake, 0);
    EXPECT_TRUE(line.interests[0].expectedReturn.has_value());  // its odds are known
  }
  EXPECT_FALSE(PriceRace(missing).interests[1].expectedReturn.has_value());
}

}  // namespace
}  // namespace korvant::line
