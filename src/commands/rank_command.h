#pragma once
// `korvant rank`: ranks every race of the cards given and writes the rankings.

#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"
#include "commands/rank_output.h"
#include "race/handicap.h"

namespace korvant::commands {

struct RankRequest {
  RankFormat format = RankFormat::kText;
  bool inputData = false;                             // text: also the input data's lines
  std::vector<std::string> files;                     // "-" is standard input
  race::FactorWeights weights = race::kFixedWeights;  // as given; their sum is above 0
};

// Each race that can be ranked is written to out, ranked with the request's
// weights and without the horses its card marks as scratched; each race refused and each
// file that cannot be read is said. Done when nothing was refused; the writes
// stop once out has failed.
Outcome RankCards(const RankRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
