#pragma once
// `korvant export`: saved races as a card, on standard output or into a file.

#include <ostream>
#include <string>
#include <vector>

namespace korvant::commands {

struct ExportRequest {
  std::vector<std::string> races;  // IDs or "last"
  bool all = false;                // every saved race, in ID order
  std::string output;              // empty: out
  std::string storePath;
};

// Writes the card: the header and rows 1 to the count of each race. A race a
// card cannot carry, an unknown ID or a write that fails is reported on err
// and makes the result 1; the other races are still written.
int ExportCards(const ExportRequest& request, std::ostream& out, std::ostream& err);

}  // namespace korvant::commands
