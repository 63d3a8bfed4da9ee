#pragma once
// The race record's side of the forms: which field is bound to which member,
// how a value becomes text and back, and the race's own check of a field.

#include <string>

#include "program/race_fields.h"
#include "race/race_card.h"

namespace korvant::race {

inline const std::string kHorseCountMessage =
    " The number of horses must be from 1 to " + std::to_string(kFormHorses) + " ";

// Puts every member that form 2 edits into its empty state; other forms have
// no values, and the members no field reaches are left alone.
void ClearRaceForm(int formNo, RaceCard& card);

// The text of the member bound to a field of form 2; the empty text for a
// field that is bound to nothing.
std::string LoadRaceField(int formNo, int fieldNo, const RaceCard& card);

// Writes a field's edited text into its bound member, reading numbers from text.
void StoreRaceField(int formNo, int fieldNo, const std::string& text, RaceCard& card);

// Copies the member bound to a field of form 2 from one card to another.
void CopyRaceField(int fieldNo, const RaceCard& from, RaceCard& to);

// The race's own check after the generic ones: a horse count outside 1 to 13
// would run past the record's 13 rows. A count of 0 is the required-field
// check's business. Returns the message, or the empty text.
std::string CheckRaceField(int formNo, int fieldNo, const std::string& text);

}  // namespace korvant::race
