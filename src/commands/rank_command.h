#pragma once
// `korvant rank`: ranks every race of the cards given and writes the rankings.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"
#include "commands/rank_output.h"
#include "race/handicap.h"

namespace korvant::commands {

// rank --line: the line's columns after each horse's.
struct RankLineRequest {
  std::optional<double> scale;  // by hand; else fitted on the store's races
  double kelly = 0.25;
  std::optional<double> bankroll;
};

struct RankRequest {
  RankFormat format = RankFormat::kText;
  bool inputData = false;                             // text: also the input data's lines
  std::vector<std::string> files;                     // "-" is standard input
  race::FactorWeights weights = race::kFixedWeights;  // as given; their sum is above 0
  bool fittedWeights = false;  // rank with the weights fitted on the store's races instead
  std::optional<RankLineRequest> line{};
  // The store read (never created) for fitted weights and the line's scale;
  // empty: none.
  std::string storePath{};
};

// The weights and the line's model are fitted first: when they cannot be,
// that is said and nothing is ranked. Each race that can be ranked is written to out, ranked with
// the request's weights and without the horses its card marks as scratched; each race refused and
// each file that cannot be read is said. Done when nothing was refused; the writes stop once out
// has failed.
Outcome RankCards(const RankRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
