#pragma once
// A saved race on its way into the race form, by its ID or from the picker.

#include <memory>
#include <optional>
#include <string>

#include "app/terminal_run.h"
#include "cli/command_line.h"
#include "cli/store_choice.h"
#include "store/race_store.h"

namespace korvant::app {

// The saved race to open, with the store it came from.
struct Opened {
  std::unique_ptr<store::RaceStore> races;  // null when there is no store yet
  std::optional<store::SavedRace> race;
};

// The store at `path` as `open` reads it; nullptr when there is none. A
// store that cannot be read throws StoreError.
std::unique_ptr<store::RaceStore> OpenSavedRaces(const std::string& path);

// Runs the opened race in the form, kept under its ID unless --no-store; on
// `shown` when the terminal is open already.
int RunOpenedRace(Opened opened, const cli::Invocation& invocation, const cli::StoreChoice& store,
                  const std::string& printer, TerminalScreen* shown = nullptr);

// korvant open without an ID: the picker chooses the race.
int RunPickedRace(const cli::Invocation& invocation, const cli::StoreChoice& store,
                  const std::string& printer);

}  // namespace korvant::app
