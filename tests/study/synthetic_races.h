#pragma once
// Races drawn from a known conditional logit model, for the tests and the
// benchmark: the same seed gives the same races.

#include <cstdint>

#include "study/conditional_logit.h"
#include "study/study_races.h"

namespace korvant::study {

struct SyntheticModel {
  Coefficients coefficients{};  // the true weights on the factors' shares
  int fewestHorses = 5;
  int mostHorses = 10;
  int lowestRating = 1;
  int highestRating = 12;
};

// Races with IDs 1 to `count`: random whole ratings, a winner and the next
// two places drawn one after another from the model, and the winner's payoff.
StudyRaces SyntheticRaces(const SyntheticModel& model, std::size_t count, std::uint64_t seed);

}  // namespace korvant::study
