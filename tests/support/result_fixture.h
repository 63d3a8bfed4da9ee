#pragma once
// A small saved race with four named horses, for finish, scratch and study.

#include <string>

#include "store/race_store.h"
#include "support/store_fixture.h"

namespace korvant::commands::testing {

// Rows 1 to 4: Blue Shoe, Black Magic, Quiet Quaker, Blue. The fixed weights
// rank them 1, 2, 3, 4; the age alone ranks them 4, 3, 2, 1.
inline store::SavedRace FourHorses() {
  store::SavedRace race;
  race.card.RaceDate = "06/14/91";
  race.card.TrackName = "Belmont";
  race.card.RaceNumber = "3";
  race.card.HorseCount = 4;
  const char* names[] = {"Blue Shoe", "Black Magic", "Quiet Quaker", "Blue"};
  for (int h = 1; h <= 4; ++h) {
    race.card.HorseNames[h] = names[h - 1];
    for (int f = 1; f <= 7; ++f) race.card.Ratings[h][f] = static_cast<float>(10 - 2 * h);
    race.card.Ratings[h][8] = static_cast<float>(h);
  }
  return race;
}

// FourHorses ranked as the results screen saves it, with these weights.
inline store::SavedRace RankedFourHorses(const race::FactorWeights& weights = race::kFixedWeights) {
  store::SavedRace race = FourHorses();
  race.state = store::RaceState::kRanked;
  const race::Handicap result = race::RankHorses(race.card, weights);
  store::SavedRanking ranking;
  for (int row = 1; row <= result.HorseCount; ++row) ranking.scores.push_back(result.Scores[row]);
  for (int k = 1; k <= result.PositionCount; ++k) ranking.order.push_back(result.Ranking[k]);
  for (int f = 1; f <= race::kFactorCount; ++f) ranking.weights.push_back(weights[f]);
  race.ranking = ranking;
  return race;
}

}  // namespace korvant::commands::testing
