#include "line/harville.h"

#include <algorithm>

namespace korvant::line {
namespace {

// The chance of the first `places` of `order` finishing in that order.
double FinishChance(std::span<const double> chances, const std::array<int, 3>& order, int places) {
  double chance = 1;
  double left = 1;  // the chance still to be shared out
  for (int k = 0; k < places; ++k) {
    const double q = chances[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
    if (!(left > 0)) return 0;
    chance *= q / left;
    left -= q;
  }
  return chance;
}

void AddFinish(std::span<const double> chances, const std::array<int, 3>& order, int places,
               std::vector<ExoticBet>& finishes) {
  const double chance = FinishChance(chances, order, places);
  if (chance > 0) finishes.push_back({order, chance, 2 / chance});
}

std::vector<ExoticBet> EveryFinish(std::span<const double> chances, int places) {
  const int n = static_cast<int>(chances.size());
  std::vector<ExoticBet> finishes;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      if (places == 2) {
        AddFinish(chances, {i, j, 0}, places, finishes);
        continue;
      }
      for (int k = 0; k < n; ++k)
        if (k != i && k != j) AddFinish(chances, {i, j, k}, places, finishes);
    }
  return finishes;
}

}  // namespace

std::vector<ExoticBet> LikeliestFinishes(std::span<const double> chances, int places,
                                         std::size_t count) {
  std::vector<ExoticBet> finishes = EveryFinish(chances, places);
  // Made in index order, so a stable sort keeps equal chances in that order.
  std::stable_sort(finishes.begin(), finishes.end(),
                   [](const ExoticBet& a, const ExoticBet& b) { return a.chance > b.chance; });
  if (finishes.size() > count) finishes.resize(count);
  return finishes;
}

}  // namespace korvant::line
