/*
 * Settles bets on held-out chances race by race and turns the running totals into returns with
 * intervals. Both books take one Add per race and then Finish, which changes nothing; OverlayBook
 * keeps only races it bet on, while KellyBook keeps a growth figure for every race.
 */
#include "study/public_bets.h"

#include <cmath>
#include <numeric>

#include "line/kelly_stakes.h"
#include "line/public_odds.h"
#include "study/study_parts.h"

namespace korvant::study {

void OverlayBook::Add(std::span<const HeldOutBet> race) {
  double stake = 0, back = 0;
  for (const HeldOutBet& bet : race) {
    // At odds of 4 a chance of 0.25 gives 1.25 and is bet; at odds of 3 it gives exactly 1 and is
    // not. Written as a negation, the test also passes over a NaN.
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
  // Two races staking 2 each and collecting 0 and 6 give ratio 1.5, residuals -3 and 3, and an
  // error of sqrt(2 * 18) / 4 = 1.5.
  standardError = std::sqrt(n / (n - 1) * squares) / staked_;
  bets.roiLow = *bets.roi - kZ95 * *standardError;
  bets.roiHigh = *bets.roi + kZ95 * *standardError;
  return bets;
}

void KellyBook::Add(std::span<const HeldOutBet> race) {
  odds_.clear();
  std::vector<line::WinBet> bets;
  for (const HeldOutBet& bet : race) {
    odds_.push_back(bet.odds);
    bets.push_back({bet.chance, bet.odds});
  }
  double wealth = 1;
  if (line::TakeoutPlausible(line::ImpliedTakeout(odds_))) {
    const line::KellyStakes stakes = line::KellyAllocation(bets, kelly_);
    for (std::size_t e = 0; e < race.size(); ++e) {
      const double fraction = stakes.fractions[e];
      // `back` includes the stake, hence the - 1: a fraction of 0.1 that collects 5 per dollar
      // adds 0.4, and a losing one takes 0.1 away.
      wealth += fraction * (race[e].back - 1);
      staked_ += fraction;
      collected_ += fraction * race[e].back;
    }
  }
  // A race without stakes still enters, as ln 1 = 0, and so pulls the mean growth towards 0.
  growth_.push_back(std::log(wealth));
}

KellyBets KellyBook::Finish() const {
  KellyBets kelly;
  kelly.races = static_cast<int>(growth_.size());
  if (staked_ > 0) kelly.roi = collected_ / staked_ - 1;
  if (growth_.size() < 2) return kelly;
  const double n = double(growth_.size());
  const double mean = std::accumulate(growth_.begin(), growth_.end(), 0.0) / n;
  double squares = 0;
  for (const double g : growth_) squares += (g - mean) * (g - mean);
  const double standardError = std::sqrt(squares / (n - 1) / n);
  kelly.meanLogGrowth = mean;
  kelly.meanLogGrowthLow = mean - kZ95 * standardError;
  kelly.meanLogGrowthHigh = mean + kZ95 * standardError;
  return kelly;
}

}  // namespace korvant::study
