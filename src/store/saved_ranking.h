#pragma once
// A ranking as a saved race keeps it, and back: the one conversion that the
// form's saves, import and scratch all use.

#include "race/handicap.h"
#include "store/race_store.h"

namespace korvant::store {

// What the results screen shows of `result`: every counted horse's score, the
// rows in the order shown, and the weights it was ranked with, as given.
SavedRanking RankingOf(const race::Handicap& result);

// The weights a saved ranking was made with; one saved without them was made
// with the fixed ones.
race::FactorWeights WeightsOf(const SavedRanking& ranking);

}  // namespace korvant::store
