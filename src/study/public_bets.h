#pragma once
// What held-out chances would have bet on races with odds: a flat $2 on every
// overlay, and the line's Kelly stakes. Each book takes the races one at a
// time.

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "study/study_report.h"

namespace korvant::study {

inline constexpr double kFlatStake = 2;  // a $2 win bet, as payoffs are recorded

// One betting interest of a race held out: its held-out chance q, its odds
// to 1 and what a $1 win bet on it collected (0 unless it won).
struct HeldOutBet {
  double chance = 0, odds = 0, back = 0;
};

// $2 on every interest with q (o + 1) > 1: the return over the races bet on,
// collected / staked - 1, with its 95% interval by the delta method of that
// ratio, race by race (n - 1).
class OverlayBook {
 public:
  void Add(std::span<const HeldOutBet> race);
  // `standardError` gets the return's standard error when there is one.
  OverlayBets Finish(std::optional<double>& standardError) const;

 private:
  int bets_ = 0;
  std::vector<std::pair<double, double>> races_;  // staked, collected, by race bet on
  double staked_ = 0, collected_ = 0;
};

// The line's Kelly stakes at `kelly` of full Kelly on every race, none where
// the odds imply an unlikely takeout: each race's growth is ln of the
// bankroll after it over the bankroll before; the return is on the amounts
// staked.
class KellyBook {
 public:
  explicit KellyBook(double kelly) : kelly_(kelly) {}
  void Add(std::span<const HeldOutBet> race);
  KellyBets Finish() const;

 private:
  double kelly_;
  std::vector<double> growth_;  // by race
  double staked_ = 0, collected_ = 0;
  std::vector<double> odds_;  // scratch space of one race
};

}  // namespace korvant::study
