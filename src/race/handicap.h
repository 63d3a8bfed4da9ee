#pragma once
// The handicapping computation: from the typed ratings to scores and a ranking.

#include <array>

#include "race/race_card.h"

namespace korvant::race {

// One weight per factor 1 to 8 (index 0 unused), as given: RankHorses divides
// them by their total.
using FactorWeights = std::array<float, kFactorCount + 1>;
inline constexpr FactorWeights kFixedWeights{0, 10, 10, 10, 9, 9, 8, 8, 7};

// Ranks the horses of `card`, leaving it as typed. The horse count is taken as
// a whole number from 0 to the form's 13 horses; horse rows 1 to that count
// take part, together with the row after the last horse, which is read as all
// zeros whatever it holds (so are the rows in `scratched`). Each factor is
// normalised over those rows, the factors are combined with the weights into
// one score per row, the scores are scaled so that the best is exactly 100,
// and an exchange sort that also exchanges equal scores orders the rows.
// The rows read as zeros are then taken out of the order: the positions are
// the counted horses that ran. The weights' total must be above 0.
Handicap RankHorses(const RaceCard& card, const FactorWeights& weights = kFixedWeights,
                    const RowSet& scratched = {});

// The horses a typed count stands for: its whole part, at most the form's 13;
// -1 for a count below 0 or NaN, which ranks nothing at all.
int CountedHorses(float horseCount);

}  // namespace korvant::race
