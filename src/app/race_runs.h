#pragma once
// The race form on the real terminal: a new race, or a saved one reopened,
// kept in the store while it is typed. Each returns the program's exit status.

#include <string>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/store_choice.h"

namespace korvant::app {

using cli::kFailureStatus;
using cli::kFatalStatus;
using cli::kNoTerminalStatus;

// korvant: a new race, kept as it is typed unless --no-store.
int RunNewRace(const cli::StoreChoice& store, const std::string& printer);

// korvant open ID|last: the saved race in the form, saved again under its ID.
int RunSavedRace(const cli::Invocation& invocation, const cli::StoreChoice& store,
                 const std::string& printer);

}  // namespace korvant::app
