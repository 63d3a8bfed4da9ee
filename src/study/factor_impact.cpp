#include <algorithm>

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
  ++figures.topRated;
  figures.expectedWinners += 1.0 / race.horses;
  const int winners = WinnerCount(race.winners);
  for (int i = 0; i < race.horses; ++i) {
    if (Won(race.winners, i) && rating(i) == highest)
      figures.topRatedWinners += 1.0 / (double(atTop) * winners);
  }
}

}  // namespace

void CountFactors(const StudyRace& race, const float* ratings, StudyReport& report) {
  for (int j = 0; j < kFactorCount; ++j) CountFactor(race, ratings, j, report.factors[j]);
}

void FinishCounts(StudyReport& report) {
  FinishTopPick(report.topPick);
  for (FactorFigures& figures : report.factors) {
    if (figures.topRated == 0) continue;
    figures.winRate = figures.topRatedWinners / figures.topRated;
    figures.impactValue = figures.topRatedWinners / figures.expectedWinners;
  }
}

}  // namespace korvant::study
