#pragma once
// `korvant import`: stores the races of the cards given, all or none.

#include <ostream>
#include <string>
#include <vector>

namespace korvant::commands {

struct ImportRequest {
  std::vector<std::string> files;  // "-" is standard input
  bool replace = false;            // a race already saved is replaced, not refused
  std::string storePath;
};

// Reads every file once inside one transaction. When anything is refused
// (a value, a duplicate of a saved race, a file that cannot be read) every
// problem is listed on err, nothing is stored and the result is 1. Otherwise
// each race is stored ranked, one line on out names the races and IDs, and
// the result is 0.
int ImportCards(const ImportRequest& request, std::ostream& out, std::ostream& err);

}  // namespace korvant::commands
