#pragma once
// The form's rules applied to a race read back from a store: a store is a
// file a user may have been sent, so nothing in it is used before it passes
// the checks the race form's own fields make. Pure.

#include <string>

#include "store/race_store.h"

namespace korvant::store {

// A save time as the store writes it, "YYYY-MM-DD HH:MM:SS".
bool IsSaveTime(const std::string& text);

// The first fault in a whole race, or the empty text: each value checked by
// the race's field rules (rules/race_rules.h) as the form would hold it.
std::string RaceDamage(const SavedRace& race);

// The fault of a ranking against the number of rows it ranks.
std::string RankingDamage(const SavedRanking& ranking);

}  // namespace korvant::store
