#include "study/public_bets.h"

#include <cmath>
#include <utility>

#include "study/study_parts.h"

namespace korvant::study {
OverlayBets BetOverlays(const HeldOutRaces& races, std::optional<double>& standardError) {
  OverlayBets bets;
  std::vector<std::pair<double, double>> returns;  // staked, collected, by race bet on
  double staked = 0, collected = 0;
  for (std::size_t k = 0; k < races.Races(); ++k) {
    double stake = 0, back = 0;
    for (std::size_t at = races.start[k]; at < races.start[k + 1]; ++at) {
      const HeldOutBet& bet = races.interests[at];
      if (!(bet.chance * (bet.odds + 1) > 1)) continue;
      ++bets.bets;
      stake += kFlatStake;
      back += kFlatStake * bet.back;
    }
    if (stake == 0) continue;
    returns.emplace_back(stake, back);
    staked += stake;
    collected += back;
  }
  bets.races = static_cast<int>(returns.size());
  if (returns.empty()) return bets;
  const double ratio = collected / staked;
  bets.roi = ratio - 1;
  const double n = double(returns.size());
  if (returns.size() < 2) return bets;
  double squares = 0;
  for (const auto& [stake, back] : returns)
    squares += (back - ratio * stake) * (back - ratio * stake);
  standardError = std::sqrt(n / (n - 1) * squares) / staked;
  bets.roiLow = *bets.roi - kZ95 * *standardError;
  bets.roiHigh = *bets.roi + kZ95 * *standardError;
  return bets;
}

}  // namespace korvant::study
