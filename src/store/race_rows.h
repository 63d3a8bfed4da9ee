#pragma once
// A race as a row of the races table and back: the column list, binding a
// race's values to a statement and reading a row into a race.

#include <string>
#include <string_view>

#include "store/race_store.h"

namespace korvant::store {

class Statement;

// Every column of a race, in the order ReadRaceRow expects them.
extern const std::string_view kRaceColumns;

// Binds ?2 state, ?3 first_saved, ?4 last_saved, ?5 program_version, ?6 to
// ?9 the header, ?10 to ?22 the names, ?23 ratings, ?24 to ?26 the ranking,
// ?29 finish, ?30 win_payoff, ?31 scratched, ?32 edited_after_result.
void BindRace(Statement& statement, const SavedRace& race);

// A row selected with kRaceColumns. `damage` tells what is wrong with it
// (empty when the row is sound); the race is then not to be used.
SavedRace ReadRaceRow(const Statement& row, std::string& damage);

// One line of the listing from a row selected with kRaceColumns; the whole
// race is checked, so a race listed is a race that loads.
RaceSummary ReadSummaryRow(const Statement& row);

}  // namespace korvant::store
