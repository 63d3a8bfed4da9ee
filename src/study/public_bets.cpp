#include "study/public_bets.h"

#include <cmath>

#include "study/study_parts.h"

namespace korvant::study {

void OverlayBook::Add(std::span<const HeldOutBet> race) {
  double stake = 0, back = 0;
  for (const HeldOutBet& bet : race) {
    if (!(bet.chance * (bet.odds + 1) > 1)) continue;
    ++bets_;
    stake += kFlatStake;
    back += kFlatStake * bet.back;
  }
  if (stake == 0) return;
  races_.emplace_back(stake, back);
  staked_ += stake;
  collected_ += back;
}

OverlayBets OverlayBook::Finish(std::optional<double>& standardError) const {
  OverlayBets bets;
  bets.bets = bets_;
  bets.races = static_cast<int>(races_.size());
  if (races_.empty()) return bets;
  const double ratio = collected_ / staked_;
  bets.roi = ratio - 1;
  if (races_.size() < 2) return bets;
  const double n = double(races_.size());
  double squares = 0;
  for (const auto& [stake, back] : races_)
    squares += (back - ratio * stake) * (back - ratio * stake);
  standardError = std::sqrt(n / (n - 1) * squares) / staked_;
  bets.roiLow = *bets.roi - kZ95 * *standardError;
  bets.roiHigh = *bets.roi + kZ95 * *standardError;
  return bets;
}

}  // namespace korvant::study
