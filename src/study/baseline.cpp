/*
 * Scores the guess that a race's horses are all equally likely, and a fit's gain over it.
 */
#include <cmath>

#include "study/study_parts.h"

namespace korvant::study {

double ChanceLogLikelihood(const FactorTable& table, RaceSelection races) {
  double sum = 0;
  for (std::size_t r = 0; r < table.Races(); ++r) {
    if (races.Takes(r)) sum -= std::log(double(table.Horses(r)));
  }
  return sum;
}

std::optional<double> PseudoR2(const std::optional<double>& logLikelihood, double chance) {
  // With no races selected chance is 0, which cannot divide.
  if (!logLikelihood || !(chance < 0)) return std::nullopt;
  return 1 - *logLikelihood / chance;
}

}  // namespace korvant::study
