#pragma once
// Runs the result subcommands (finish, scratch, study) of a parsed command line.

#include <optional>

#include "cli/command_line.h"

namespace korvant::cli {

// The exit status, or nullopt when the invocation is none of them.
std::optional<int> RunResultCommand(const Invocation& invocation);

}  // namespace korvant::cli
