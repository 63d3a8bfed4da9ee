#include <algorithm>
#include <cmath>

#include "study/study_parts.h"

namespace korvant::study {
namespace {

// Over a race where the factor's ratings differ: the horses rated highest
// share the wins of those of them that won, each of k winners of a dead heat
// counting 1/k.
void CountFactor(const StudyRace& race, const float* ratings, int factor, FactorFigures& figures) {
  const auto rating = [&](int horse) {
    return ratings[std::size_t(horse) * kFactorCount + factor];
  };
  float highest = rating(0);
  bool differ = false;
  for (int i = 1; i < race.horses; ++i) {
    differ = differ || rating(i) != rating(0);
    highest = std::max(highest, rating(i));
  }
  // The fit's rule: a factor whose total is 0 shares out as 0 for every
  // horse, so it tells no horse apart, whatever the ratings typed.
  if (!differ || FactorTotal(ratings, race.horses, factor) == 0) return;
  int atTop = 0;
  for (int i = 0; i < race.horses; ++i) atTop += rating(i) == highest;
  const int winners = WinnerCount(race.winners);
  double won = 0;
  for (int i = 0; i < race.horses; ++i) {
    if (Won(race.winners, i) && rating(i) == highest) won += 1.0 / (double(atTop) * winners);
  }
  const double expected = 1.0 / race.horses;
  ++figures.topRated;
  figures.topRatedWinners += won;
  figures.expectedWinners += expected;
  figures.winSquares += won * won;
  figures.expectedSquares += expected * expected;
  figures.winsByExpected += won * expected;
}

// The impact value wins / expected and its 95% interval by the delta method,
// race by race: its variance is n / (n - 1) times the sum of (w - v e)^2,
// over expected^2. A value below 0 cannot be, so the interval stops at 0.
void FinishImpact(FactorFigures& figures) {
  const double value = figures.topRatedWinners / figures.expectedWinners;
  figures.winRate = figures.topRatedWinners / figures.topRated;
  figures.impactValue = value;
  if (figures.topRated < 2) return;
  const double n = figures.topRated;
  const double residuals = figures.winSquares - 2 * value * figures.winsByExpected +
                           value * value * figures.expectedSquares;
  const double se = std::sqrt(std::max(0.0, residuals) * n / (n - 1)) / figures.expectedWinners;
  figures.impactValueLow = std::max(0.0, value - kZ95 * se);
  figures.impactValueHigh = value + kZ95 * se;
}

}  // namespace

void CountFactors(const StudyRace& race, const float* ratings, StudyReport& report) {
  for (int j = 0; j < kFactorCount; ++j) CountFactor(race, ratings, j, report.factors[j]);
}

void FinishCounts(StudyReport& report) {
  FinishTopPick(report);
  for (FactorFigures& figures : report.factors) {
    if (figures.topRated > 0) FinishImpact(figures);
  }
}

}  // namespace korvant::study
