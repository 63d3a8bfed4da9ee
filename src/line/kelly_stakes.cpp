#include "line/kelly_stakes.h"

#include <algorithm>
#include <numeric>

namespace korvant::line {
namespace {

double Payback(const WinBet& bet) {
  return bet.chance * (bet.odds + 1);
}

std::vector<std::size_t> BestFirst(std::span<const WinBet> bets) {
  std::vector<std::size_t> order(bets.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return Payback(bets[a]) > Payback(bets[b]);
  });
  return order;
}

}  // namespace

KellyStakes KellyAllocation(std::span<const WinBet> bets, double kelly) {
  KellyStakes stakes;
  stakes.fractions.assign(bets.size(), 0.0);
  const std::vector<std::size_t> order = BestFirst(bets);
  double chances = 0;  // of the bets taken
  double implied = 0;  // their sum of 1 / (o + 1)
  for (const std::size_t k : order) {
    if (!(Payback(bets[k]) > stakes.reserve)) break;
    const double nextImplied = implied + 1 / (bets[k].odds + 1);
    // Only chances summing above 1 (or rounding) could take a set whose
    // prices cover the whole bankroll: R would divide by 0 or less.
    if (!(nextImplied < 1)) break;
    chances += bets[k].chance;
    implied = nextImplied;
    ++stakes.taken;
    stakes.reserve = std::max(0.0, (1 - chances) / (1 - implied));
  }
  for (std::size_t n = 0; n < static_cast<std::size_t>(stakes.taken); ++n) {
    const WinBet& bet = bets[order[n]];
    stakes.fractions[order[n]] = (bet.chance - stakes.reserve / (bet.odds + 1)) * kelly;
  }
  return stakes;
}

}  // namespace korvant::line
