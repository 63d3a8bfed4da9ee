#pragma once
// The form's rules applied to a race read back from a store: a store is a
// file a user may have been sent, so nothing in it is used before it passes
// the checks the race form's own fields make. Pure.

#include <string>

#include "store/race_store.h"

namespace korvant::store {

// What is wrong with a value of race-form field fieldNo (1 to 121), or the
// empty text when the form could hold it: a text within the field's length,
// codes 32 to 126, each character one its picture position takes (or a blank
// the editor left); a number whole and short enough for its field.
std::string TextFieldDamage(int fieldNo, const std::string& text);
std::string NumberFieldDamage(int fieldNo, float value);

// A save time as the store writes it, "YYYY-MM-DD HH:MM:SS".
bool IsSaveTime(const std::string& text);

// The first fault in a whole race, or the empty text.
std::string RaceDamage(const SavedRace& race);

// The fault of a ranking against the number of rows it ranks.
std::string RankingDamage(const SavedRanking& ranking);

}  // namespace korvant::store
