#pragma once
// The Kelly stakes of win bets on mutually exclusive betting interests: the
// fractions of the bankroll that make the bankroll grow fastest, given each
// interest's chance and odds.

#include <span>
#include <vector>

namespace korvant::line {

struct WinBet {
  double chance = 0;  // q, of the interest winning
  double odds = 0;    // to 1
};

struct KellyStakes {
  // Per bet, in the order given: (q - R / (o + 1)) * kelly for the bets
  // taken, 0 for the others.
  std::vector<double> fractions;
  // R of the bets taken, which at full Kelly is also the share of the
  // bankroll left unstaked; 1 when none is taken.
  double reserve = 1;
  int taken = 0;
};

// The bets go in order of q (o + 1), highest first; each is taken while its
// q (o + 1) exceeds R of those already taken, where
// R = (1 - sum of their q) / (1 - sum of their 1/(o + 1)), and the first one
// that does not stops the taking. A bet taken need not pay on average (a
// hedge that still raises the growth). `kelly` scales every fraction
// (1: full Kelly).
KellyStakes KellyAllocation(std::span<const WinBet> bets, double kelly);

}  // namespace korvant::line
