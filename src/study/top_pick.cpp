#include <algorithm>
#include <cmath>

#include "study/study_parts.h"

namespace korvant::study {
namespace {

constexpr double kZ95 = 1.959963984540054;  // the normal quantile of 97.5%
constexpr double kStake = 2;                // a $2 win bet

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

}  // namespace

void CountTopPick(const StudyRace& race, StudyReport& report) {
  TopPick& top = report.topPick;
  CountPlaces(race, 1, top.win);
  CountPlaces(race, 2, top.first2);
  CountPlaces(race, 3, top.first3);
  if (race.tieAtTop) ++report.tiesAtTop;
  if (race.payoffsKnown) {
    ++top.racesWithPayoff;
    top.payoffsCollected += race.topPickPayoff;
  }
}

void FinishTopPick(TopPick& top) {
  FinishRate(top.win);
  FinishRate(top.first2);
  FinishRate(top.first3);
  if (top.racesWithPayoff == 0) return;
  const double stakes = kStake * top.racesWithPayoff;
  top.roi = (top.payoffsCollected - stakes) / stakes;
}

}  // namespace korvant::study
