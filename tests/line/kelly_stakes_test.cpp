#include "line/kelly_stakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvant::line {
namespace {

constexpr double kClose = 1e-12;

// The expected log growth of the bankroll with these fractions staked.
double Growth(const std::vector<WinBet>& bets, const std::vector<double>& fractions) {
  double staked = 0;
  for (const double f : fractions) staked += f;
  double growth = 0;
  for (std::size_t k = 0; k < bets.size(); ++k)
    growth += bets[k].chance * std::log(1 - staked + fractions[k] * (bets[k].odds + 1));
  return growth;
}

struct Case {
  const char* what;
  std::vector<WinBet> bets;
  std::vector<double> fullKelly;
  double reserve;
  int taken;
};

// Worked by hand: b = 1 / (o + 1), R = (1 - sum q) / (1 - sum b) of the set.
const Case kCases[] = {
    // q (o + 1) = 0.9 each, below R = 1 from the start.
    {"none taken", {{0.5, 0.8}, {0.5, 0.8}}, {0, 0}, 1, 0},
    // A pays 1.5 and is taken (R = 0.5 / (2/3) = 0.75); B pays 0.9 on average,
    // above 0.75: taken as a hedge (R = 0.2 / (1/3) = 0.6); C's 0.4 stops it.
    {"a hedge taken", {{0.5, 2}, {0.3, 2}, {0.2, 1}}, {0.3, 0.1, 0}, 0.6, 2},
    // The prices' 1/(o + 1) sum to 0.783: every horse taken, R = 0, and
    // each staked its own chance.
    {"every horse taken", {{0.5, 2}, {0.3, 3}, {0.2, 4}}, {0.5, 0.3, 0.2}, 0, 3},
    // The order given does not matter: the best bet is the last one here.
    {"best given last", {{0.2, 1}, {0.3, 2}, {0.5, 2}}, {0, 0.1, 0.3}, 0.6, 2},
    {"no bets", {}, {}, 1, 0},
};

TEST(KellyAllocation, TakesTheSetOfHandWorkedRaces) {
  for (const Case& c : kCases) {
    for (const double kelly : {1.0, 0.25}) {
      const KellyStakes stakes = KellyAllocation(c.bets, kelly);
      EXPECT_EQ(stakes.taken, c.taken) << c.what;
      EXPECT_NEAR(stakes.reserve, c.reserve, kClose) << c.what;
      ASSERT_EQ(stakes.fractions.size(), c.fullKelly.size()) << c.what;
      for (std::size_t k = 0; k < c.fullKelly.size(); ++k)
        EXPECT_NEAR(stakes.fractions[k], c.fullKelly[k] * kelly, kClose) << c.what << " " << k;
    }
  }
}

// No small change of the full Kelly stakes grows the bankroll faster: the
// set is the optimum, not only what the rule gives.
TEST(KellyAllocation, NoNearbyStakesGrowFaster) {
  constexpr double kStep = 1e-4;
  for (const Case& c : kCases) {
    const std::vector<double> best = KellyAllocation(c.bets, 1).fractions;
    const double top = Growth(c.bets, best);
    for (std::size_t k = 0; k < best.size(); ++k) {
      for (const double step : {-kStep, kStep}) {
        std::vector<double> other = best;
        other[k] += step;
        double staked = 0;
        for (const double f : other) staked += f;
        if (other[k] < 0 || staked >= 1) continue;
        EXPECT_LE(Growth(c.bets, other), top + 1e-15) << c.what << " " << k << " " << step;
      }
    }
  }
}

}  // namespace
}  // namespace korvant::line
