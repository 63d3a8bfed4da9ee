#pragma once
// `korvant delete ID...`: removes saved races and says which.

#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"

namespace korvant::commands {

struct DeleteRequest {
  std::string storePath;
  std::vector<std::string> races;  // positive IDs, as the command line checked them
};

// One line on out for each race removed, one line on err for each ID that
// names no saved race. The removals are one transaction. Done when every ID
// was removed; failed for an unknown ID. A store that cannot be used throws
// (then nothing is removed). Never creates a store.
Outcome DeleteRaces(const DeleteRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
