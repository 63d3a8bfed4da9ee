#pragma once
// Weights typed as "W1,...,W8" (rank, open and study take them with --weights).

#include <string>
#include <string_view>
#include <variant>

#include "race/handicap.h"

namespace korvant::race {

// Eight decimal numbers separated by commas, blanks around them allowed; any
// one may be 0 or negative, but their sum must be above 0, since the ranking
// divides by it. The weights, or what is wrong with the text.
std::variant<FactorWeights, std::string> ParseWeights(std::string_view text);

}  // namespace korvant::race
