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

// How the public prices a synthetic race, horse by horse: ln T = s u + w is
// the truth the race is run by (u the fixed weights' score, w what the
// ratings do not hold, normal with sd `hidden`), and the public's chances are
// in proportion to exp(seen s u + w + e), e normal with sd `noise`. Horses
// 1 and 2 run coupled in `coupled` of the races (then w = e = 0): one
// interest, its chances the sum of theirs.
struct PublicModel {
  double scale = 40;   // s
  double hidden = 0;   // sd of w
  double seen = 1;     // how much of s u the public sees
  double noise = 0.5;  // sd of e
  double takeout = 0.17;
  double coupled = 0;
  int fewestHorses = 5;
  int mostHorses = 10;
};

// Races with IDs 1 to `count` run by the truth above, each with the odds of
// every interest (takeout removed they are the public's chances) and the
// winner's payoff at those odds.
StudyRaces SyntheticPricedRaces(const PublicModel& model, std::size_t count, std::uint64_t seed);

// Races with IDs 1 to `count`: random whole ratings, a winner and the next
// two places drawn one after another from the model, and the winner's payoff.
StudyRaces SyntheticRaces(const SyntheticModel& model, std::size_t count, std::uint64_t seed);

}  // namespace korvant::study
