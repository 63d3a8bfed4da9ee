#pragma once
// How a saved race was run: the places recorded by horse row and the
// winner's payoff. Pure.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "race/race_card.h"

namespace korvant::store {

struct SavedResult {
  // place[row] for horse rows 1 to 13: 1 for the winner, 0 while unknown.
  std::array<std::uint8_t, race::kFormHorses + 1> place{};
  std::optional<double> winPayoff;  // the winner's $2 win payoff, the stake included

  bool operator==(const SavedResult&) const = default;
};

// Some place is recorded.
bool HasResult(const SavedResult& result);

// The horse rows in finishing order, the winner first, as far as the places
// follow one another from 1 without a gap.
std::vector<int> FinishingOrder(const SavedResult& result);

// The result of a race run in `order` (horse rows 1 to 13, each once, the
// winner first); the rest of the places unknown.
SavedResult ResultInOrder(const std::vector<int>& order, std::optional<double> winPayoff);

}  // namespace korvant::store
