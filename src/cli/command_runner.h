#pragma once
// The one way a command runs: it is handed the store chosen once and the one
// standard output, returns its outcome, and the runner turns that into the
// exit status (cli/exit_status.h).

#include <string>

#include "cli/command_line.h"
#include "cli/store_choice.h"

namespace korvant::cli {

// Runs a command of the table (cli/command_table.h). A command that needs a
// store under --no-store is a usage error; without a store path it fails.
int RunCommand(const Invocation& invocation, const StoreChoice& store);

// Help and version texts: written as every command writes.
int WriteText(const std::string& text);

// The refusal of a command line: the problem and a line pointing at the help.
int RefuseCommandLine(const Invocation& invocation);

}  // namespace korvant::cli
