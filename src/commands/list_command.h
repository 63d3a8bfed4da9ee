#pragma once
// `korvant list`: the saved races, newest first, as an aligned table or as
// tab-separated lines for scripts and the shell completion.

#include <optional>
#include <ostream>
#include <string>

#include "commands/command_outcome.h"

namespace korvant::commands {

enum class ListFormat { kText, kTsv };

struct ListRequest {
  std::string storePath;
  bool all = false;  // every race, not the last 20
  ListFormat format = ListFormat::kText;
  bool pending = false;              // only ranked races without a winner yet
  std::optional<std::string> track;  // only this track's (text::SameName)
};

inline constexpr std::size_t kListedByDefault = 20;
// What `list` and the race picker say of a store without races.
inline constexpr const char* kNoSavedRaces = "No saved races yet.";

// Writes one line a race as it is read (memory does not grow with the
// store), never creates a store, needs no terminal. The last 20 races that
// pass the filters, or all of them; a damaged race is listed whatever the
// filters, since what it holds cannot be told.
//
// text: a heading and one line a race, at most 79 columns:
//   ID (six wide), race date, track (cut to 11), race number, horses, state,
//   best horse and winner (each cut to 14; "result due" for a ranked race
//   without a winner), win payoff (two decimals). The save time and the
//   runner-up's score give way to the result: the TSV has them.
// tsv: no heading; one line a race, these eleven fields in order, separated
//   by one tab: ID, last save "YYYY-MM-DD HH:MM:SS" (UTC), race date, track,
//   race number, horses (a whole number), state ("typing", "ranked" or
//   "damaged"), best horse (empty unless ranked), runner-up's score (one
//   decimal; empty unless ranked with two horses or more), winner (empty
//   while none is recorded; the first by row after a dead heat), win payoff
//   (two decimals; empty when not recorded). A damaged race has only its ID
//   and state. Texts hold codes 32 to 126, never a tab.
//
// Done, also for a store that does not exist yet ("no saved races"); failed
// when a race in it is damaged (it is listed as damaged and left as it is).
// A store that cannot be used throws.
Outcome ListRaces(const ListRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
