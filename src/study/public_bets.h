#pragma once
// What held-out chances would have bet on races with odds: a flat $2 on every
// overlay, and the line's Kelly stakes.

#include <cstddef>
#include <vector>

#include "study/study_report.h"

namespace korvant::study {

inline constexpr double kFlatStake = 2;  // a $2 win bet, as payoffs are recorded

// One betting interest of a race held out: its held-out chance q, its odds
// to 1 and what a $1 win bet on it collected (0 unless it won).
struct HeldOutBet {
  double chance = 0, odds = 0, back = 0;
};

// Race k's interests are interests[start[k]] to interests[start[k + 1] - 1].
struct HeldOutRaces {
  std::vector<HeldOutBet> interests;
  std::vector<std::size_t> start{0};

  std::size_t Races() const { return start.size() - 1; }
};

// $2 on every interest with q (o + 1) > 1: the return over the races bet on,
// collected / staked - 1, its 95% interval by the delta method of that ratio,
// race by race (n - 1); `standardError` its standard error.
OverlayBets BetOverlays(const HeldOutRaces& races, std::optional<double>& standardError);

}  // namespace korvant::study
