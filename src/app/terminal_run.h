#pragma once
// One run of the race form on the terminal, from start-up to the closing lines.

#include <string>

#include "race/handicap.h"
#include "store/race_store.h"
#include "store/store_keeper.h"

namespace korvant::app {

// Where the run keeps its race (none with --no-store), and the saved race it
// starts from (open).
struct Keeping {
  store::StoreKeeper* keeper = nullptr;
  const store::SavedRace* start = nullptr;
  std::string notice;  // said on the race form as soon as it shows
};

// Runs the race form on the terminal, ranking with `weights` and without
// the start race's scratched horses. The terminal is restored once, on the
// way out, before anything is said on the normal screen.
int RunProgram(const std::string& printerDestination, Keeping keeping,
               const race::FactorWeights& weights = race::kFixedWeights);

}  // namespace korvant::app
