#pragma once
// `korvant finish ID HORSE... [--payoff AMOUNT]`: records how a saved race
// was run.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"

namespace korvant::commands {

struct FinishRequest {
  std::string storePath;
  std::string race;                 // a positive ID or "last"
  std::vector<std::string> horses;  // rows or name beginnings, the winner first; "2=5" a dead heat
  std::vector<double> payoffs;      // each winner's $2 win payoff, in the order named
};

// Replaces the race's result with the horses in the order given (the places
// after them unknown; horses of a dead heat share a place) and the payoffs,
// and echoes the order by name on out: "Race 3: 1 Blue Shoe, 2 Quiet Quaker".
// A scratched horse is refused, and so are payoffs that are not none or one
// for each winner. Done when recorded; failed with a problem said, and the
// race as it was, otherwise.
Outcome FinishRace(const FinishRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
