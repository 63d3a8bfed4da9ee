#pragma once
// `korvant scratch ID HORSE... [--undo]`: horses of a saved race that did not
// run, or run again.

#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"

namespace korvant::commands {

struct ScratchRequest {
  std::string storePath;
  std::string race;                 // a positive ID or "last"
  std::vector<std::string> horses;  // rows or name beginnings
  bool undo = false;
};

// Marks the horses as scratched (or, with undo, as running), ranks a ranked
// race again without the scratched horses, with the weights it was ranked
// with, and says what it did on out. A horse with a recorded place cannot be
// scratched. Done when saved; failed with a problem said, the race as it was,
// otherwise.
Outcome ScratchHorses(const ScratchRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
