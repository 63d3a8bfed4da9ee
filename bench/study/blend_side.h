#pragma once
// The combined model of the public's odds beside survival::clogit, for the
// study's benchmark: the same interests, the same ln p and ln pi.

#include <optional>
#include <string>

#include "study/public_blend.h"

namespace korvant::bench {

struct BlendBench {
  int races = 0, interests = 0;  // priced races without a dead heat, their interests
  study::BlendModel korvant;
  double publicLogLikelihood = 0;
  struct Clogit {
    double alpha = 0, alphaSe = 0, beta = 0, betaSe = 0;
    double logLikelihood = 0, publicLogLikelihood = 0, seconds = 0;
    int iterations = 0;
  };
  std::optional<Clogit> clogit;
};

// Fits s, alpha and beta over the priced races of `races` without a dead
// heat, writes their interests to `csv` (race, win, x1 = ln p at the fitted
// s, x2 = ln pi) and runs the R script on them.
BlendBench CompareBlend(study::StudyRaces races, const std::string& rscript,
                        const std::string& script, const std::string& csv, const std::string& out);

bool BlendWithinTolerance(const BlendBench& bench);

// Its part of the results section: the figures side by side.
std::string BlendTable(const BlendBench& bench);

}  // namespace korvant::bench
