#include <algorithm>
#include <cmath>

#include "study/study_parts.h"

namespace korvant::study {
namespace {

constexpr double kStake = 2;  // a $2 win bet

// The places known, counting the last one as known once all the others are.
int KnownPlaces(const StudyRace& race) {
  return race.placesKnown + 1 >= race.horses ? race.horses : race.placesKnown;
}

// Whether the top pick finished within the first `places`, over the races
// where those places are known. Horses sharing a place across the limit share
// what is left of it: each of k winners of a dead heat has 1/k of a win.
void CountPlaces(const StudyRace& race, int places, Rate& rate) {
  const int counted = std::min(places, int{race.horses});
  if (KnownPlaces(race) < counted) return;
  ++rate.races;
  rate.expectedHits += double(counted) / race.horses;
  const int place = race.topPickPlace;
  if (counted == race.horses) {
    rate.hits += 1;
  } else if (place >= 1 && place <= counted) {
    rate.hits += std::min(1.0, double(counted - place + 1) / race.topPickShare);
  }
}

void FinishRate(Rate& rate) {
  if (rate.races == 0) return;
  const double n = rate.races;
  const double p = rate.hits / n;
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  rate.rate = p;
  rate.low = std::max(0.0, centre - half);
  rate.high = std::min(1.0, centre + half);
  rate.chance = rate.expectedHits / n;
}

// A $2 win bet that collects `payoff` (0 when the horse lost), over the races
// whose every winner's payoff is known.
void CountReturn(const StudyRace& race, double payoff, Returns& returns) {
  if (!race.payoffsKnown) return;
  ++returns.races;
  returns.collected += payoff;
  const double perDollar = payoff / kStake - 1;
  returns.squares += perDollar * perDollar;
}

// The mean return and its interval, the standard error that of the mean of
// the races' returns.
void FinishReturns(Returns& returns) {
  if (returns.races == 0) return;
  const double n = returns.races;
  const double mean = returns.collected / (kStake * n) - 1;
  returns.roi = mean;
  if (returns.races < 2) return;
  const double variance = std::max(0.0, (returns.squares - n * mean * mean) / (n - 1));
  const double half = kZ95 * std::sqrt(variance / n);
  returns.roiLow = mean - half;
  returns.roiHigh = mean + half;
}

// The win of the horse at `rank`: 1/k of a dead heat of k.
void CountRank(const StudyRace& race, int rank, RankFigures& figures) {
  const int horse = race.ranked[static_cast<std::size_t>(rank)];
  if (horse < 0) return;
  Rate& win = figures.win;
  ++win.races;
  win.expectedHits += 1.0 / race.horses;
  if (Won(race.winners, horse)) win.hits += 1.0 / WinnerCount(race.winners);
  CountReturn(race, race.rankedPayoff[static_cast<std::size_t>(rank)], figures.returns);
}

}  // namespace

void CountTopPick(const StudyRace& race, StudyReport& report) {
  TopPick& top = report.topPick;
  CountPlaces(race, 1, top.win);
  CountPlaces(race, 2, top.first2);
  CountPlaces(race, 3, top.first3);
  if (race.tieAtTop) ++report.tiesAtTop;
  CountReturn(race, race.rankedPayoff[0], top.returns);
  for (int rank = 0; rank < kPlacesUsed; ++rank)
    CountRank(race, rank, report.byRank[static_cast<std::size_t>(rank)]);
}

void FinishTopPick(StudyReport& report) {
  TopPick& top = report.topPick;
  FinishRate(top.win);
  FinishRate(top.first2);
  FinishRate(top.first3);
  FinishReturns(top.returns);
  for (int rank = 0; rank < kPlacesUsed; ++rank) {
    RankFigures& figures = report.byRank[static_cast<std::size_t>(rank)];
    figures.rank = rank + 1;
    FinishRate(figures.win);
    FinishReturns(figures.returns);
  }
}

}  // namespace korvant::study
