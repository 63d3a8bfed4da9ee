#pragma once
// The chances of exactas and trifectas by Harville's formulas, from the
// interests' chances of winning: the horse that wins is removed and the
// others' chances are shared out again over what is left,
// P(i, j) = q_i q_j / (1 - q_i) and
// P(i, j, k) = q_i q_j q_k / ((1 - q_i)(1 - q_i - q_j)).
// The formulas overrate favourites for second and third.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace korvant::line {

struct ExoticBet {
  std::array<int, 3> interests{};  // in finishing order; an exacta uses the first two
  double chance = 0;
  double fairPayoff = 0;  // of a $2 bet: 2 / chance
};

inline constexpr std::size_t kExoticsShown = 10;

// The `count` likeliest exactas (places 2) or trifectas (places 3) of the
// interests, numbered by their index in `chances`; equal chances in the
// order of the interests' indexes, first place first. Finishes of chance 0
// are left out.
std::vector<ExoticBet> LikeliestFinishes(std::span<const double> chances, int places,
                                         std::size_t count = kExoticsShown);

}  // namespace korvant::line
