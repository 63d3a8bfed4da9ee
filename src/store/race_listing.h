#pragma once
// What `list` shows of a race beyond its card's texts: the best horse, the
// runner-up's score and the winner. One home for these rules, used when a
// race is saved (the listing columns) and when a race is listed from its
// whole row. Pure.

#include <optional>
#include <string>
#include <string_view>

#include "store/race_store.h"

namespace korvant::store {

// The row of the horse ranked first; nullopt without a ranking.
std::optional<int> ListedBestRow(const SavedRace& race);
// The score of the horse ranked second; nullopt with fewer than two ranked.
std::optional<float> ListedRunnerUpScore(const SavedRace& race);
// The row of the winner (the first by row after a dead heat); nullopt while
// no winner is recorded.
std::optional<int> ListedWinnerRow(const SavedRace& race);
// The name of the horse in `row`; empty without a row.
std::string_view ListedName(const SavedRace& race, std::optional<int> row);

// The listing's line of a sound race.
RaceSummary SummaryOf(const SavedRace& race);

// What the winner's column says: the winner, that the result is due for a
// ranked race without one, else nothing.
inline constexpr std::string_view kResultDue = "result due";
std::string_view ListedResult(const RaceSummary& race);

// The state of a listed race in one word, as `list` and the race picker
// show it: typing, ranked or damaged.
std::string_view StateWord(const RaceSummary& race);

}  // namespace korvant::store
