#pragma once
// The handicapping computation: from the typed ratings to scores and a ranking.

#include "race/race_card.h"

namespace korvant::race {

// Raises card.HorseCount by 1 and takes horse rows 1 to the raised count (the
// row after the last horse included). Each factor is normalised over those
// rows, the factors are combined with fixed weights into one score per row,
// the scores are scaled so that the best is exactly 100 and the rows are
// ranked, best first. card.Ratings keeps the normalised values; the typed
// ones go to result.RawRatings.
void RankHorses(RaceCard& card, Handicap& result);

// The rows RankHorses takes for a raised horse count: every whole row from 1
// up to the count, never more than the arrays hold; none for NaN or a count
// below 1.
int RowsTaken(float rowCount);

}  // namespace korvant::race
