#pragma once
// The exit statuses of the program, in one place.

#include "commands/command_outcome.h"

namespace korvant::cli {

inline constexpr int kDoneStatus = 0;
inline constexpr int kFailureStatus = 1;
// A command line the parser refuses, a command that needs what the line
// forbids (--no-store), or no terminal for the race form.
inline constexpr int kUsageStatus = 2;
inline constexpr int kNoTerminalStatus = 2;
inline constexpr int kFatalStatus = 70;
// A reader of standard output that went away ends the program by SIGPIPE,
// which the shell reports as 128 + 13 = 141, as for its own tools.

constexpr int StatusOf(commands::Outcome outcome) {
  return outcome == commands::Outcome::kDone ? kDoneStatus : kFailureStatus;
}

}  // namespace korvant::cli
