#pragma once
// A command run as the runner runs it: a store or file that fails on the way
// is said on err, and the outcome becomes the exit status.

#include <functional>
#include <ostream>

#include "cli/exit_status.h"
#include "commands/command_outcome.h"

namespace korvant::commands::testing {

inline int StatusOfRun(std::ostream& err, const std::function<Outcome()>& body) {
  return cli::StatusOf(Reported(err, body));
}

}  // namespace korvant::commands::testing
