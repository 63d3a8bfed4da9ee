#pragma once
// The commands that run without the screen, one entry each: what it needs
// and how its request is made from the command line.

#include <ostream>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "commands/command_outcome.h"

namespace korvant::cli {

// What a command is handed: the parsed line, the store chosen once (empty
// for a command that needs none), and the run's output and problems.
struct CommandRun {
  const Invocation& invocation;
  const std::string& storePath;
  std::ostream& out;
  commands::Problems problems;
};

struct CommandEntry {
  std::string_view name;
  bool needsStore;
  commands::Outcome (*run)(const CommandRun& run);
};

// The entry of the command, or null for the race form's commands (none, open).
const CommandEntry* FindCommand(std::string_view name);

}  // namespace korvant::cli
