#include "line/tote_ladder.h"

#include <cmath>

namespace korvant::line {
namespace {

// Fair odds come from chances that carry rounding of some 1e-15; a price
// this close to a midpoint lies on it.
constexpr double kTieTolerance = 1e-12;

double LogPayback(double odds) {
  return std::log1p(odds);
}

}  // namespace

TotePrice NearestTotePrice(double odds) {
  const double x = LogPayback(odds);
  for (std::size_t k = 0; k + 1 < kToteLadder.size(); ++k) {
    const double lower = LogPayback(kToteLadder[k].Odds());
    const double upper = LogPayback(kToteLadder[k + 1].Odds());
    if ((x - lower) - (upper - x) <= kTieTolerance * (upper - lower)) return kToteLadder[k];
  }
  return kToteLadder.back();
}

}  // namespace korvant::line
