#pragma once
// `korvant import`: stores the races of the cards given, all or none.

#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"

namespace korvant::commands {

struct ImportRequest {
  std::vector<std::string> files;  // "-" is standard input
  bool replace = false;            // a race already saved is replaced, not refused
  std::string storePath;
};

// Reads every file once inside one transaction. When anything is refused
// (a value, a duplicate of a saved race, a file that cannot be read) every
// problem is said, nothing is stored and the command fails. Otherwise each
// race is stored ranked and one line on out names the races and IDs.
Outcome ImportCards(const ImportRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
