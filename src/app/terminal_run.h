#pragma once
// One run of the race form on the terminal, from start-up to the closing lines.

#include <memory>
#include <string>

#include "console/screen.h"
#include "console/terminal/terminal.h"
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

// The terminal and the screen model it shows, opened once for a run, so
// that the race picker and the race form it opens share them.
struct TerminalScreen {
  console::Screen screen;
  std::unique_ptr<console::Terminal> terminal;
};

// nullptr, the reason said on standard error, when there is no terminal.
std::unique_ptr<TerminalScreen> OpenTerminalScreen();

// Runs the race form on the terminal, ranking with `weights` and without
// the start race's scratched horses. The terminal is restored once, on the
// way out, before anything is said on the normal screen.
int RunProgram(const std::string& printerDestination, Keeping keeping,
               const race::FactorWeights& weights = race::kFixedWeights);
// The same on a terminal already open.
int RunProgramOn(TerminalScreen& shown, const std::string& printerDestination, Keeping keeping,
                 const race::FactorWeights& weights);

}  // namespace korvant::app
