#pragma once
// `korvant export`: saved races as a card, on standard output or into a file.

#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"

namespace korvant::commands {

struct ExportRequest {
  std::vector<std::string> races;  // IDs or "last"
  bool all = false;                // every saved race, in ID order
  std::string output;              // -o: see CardTarget; empty or "-": out
  std::string storePath;
};

// Writes the card: the header and rows 1 to the count of each race; every
// race with --all (a store without races: the header alone). A race a card
// cannot carry or an unknown ID is said and the export fails as a whole:
// nothing is written to out, and the output file is left as it was. A store
// or a file that cannot be used throws.
Outcome ExportCards(const ExportRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
