#pragma once
// `korvant list`: the saved races, newest first, as an aligned table or as
// tab-separated lines for scripts and the shell completion.

#include <chrono>
#include <ostream>
#include <string>

#include "commands/command_outcome.h"

namespace korvant::commands {

enum class ListFormat { kText, kTsv };

struct ListRequest {
  std::string storePath;
  bool all = false;  // every race, not the last 20
  ListFormat format = ListFormat::kText;
  // The text table gives the year of a save only when it is not this year's.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

inline constexpr std::size_t kListedByDefault = 20;
// What `list` and the race picker say of a store without races.
inline constexpr const char* kNoSavedRaces = "No saved races yet.";

// Writes one line a race as it is read (memory does not grow with the
// store), never creates a store, needs no terminal.
//
// text: a heading and one line a race, at most 79 columns:
//   ID, Saved (UTC; "MM-DD HH:MM" this year, else "YYYY-MM-DD"), race date,
//   track (cut to 16), race number, horses, state, best horse, runner-up's score.
// tsv: no heading; one line a race, these nine fields in order, separated by
//   one tab: ID, last save "YYYY-MM-DD HH:MM:SS" (UTC), race date, track,
//   race number, horses (a whole number), state ("typing", "ranked" or
//   "damaged"), best horse (empty unless ranked), runner-up's score (one
//   decimal; empty unless ranked with two horses or more). A damaged race
//   has only its ID and state. Texts hold codes 32 to 126, never a tab.
//
// Done, also for a store that does not exist yet ("no saved races"); failed
// when a race in it is damaged (it is listed as damaged and left as it is).
// A store that cannot be used throws.
Outcome ListRaces(const ListRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
