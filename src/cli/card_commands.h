#pragma once
// Runs the card subcommands (rank, import, export) of a parsed command line.

#include <optional>

#include "cli/command_line.h"

namespace korvant::cli {

// The exit status, or nullopt when the invocation is no card command.
std::optional<int> RunCardCommand(const Invocation& invocation);

}  // namespace korvant::cli
