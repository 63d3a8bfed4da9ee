#pragma once
// Which store the run works on, chosen once where the command line is read
// and handed down to the command.

#include <string>

#include "cli/command_line.h"

namespace korvant::cli {

struct StoreChoice {
  bool keep = true;     // false under --no-store: nothing is kept
  std::string path;     // --store, else KORVANT_STORE or the default place
  std::string problem;  // why there is no path (no home folder); empty with a path
};

StoreChoice ChooseStore(const GlobalOptions& options);

}  // namespace korvant::cli
