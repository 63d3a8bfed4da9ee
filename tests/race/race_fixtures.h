#pragma once
// Small races shared by the race tests.

#include <vector>

#include "race/race_card.h"

namespace korvant::race::fixtures {

using Row = std::vector<float>;  // ratings of factors 1 to 8, missing ones 0

// A card with one horse row per entry, rows from 1, and HorseCount as typed.
inline RaceCard CardWithRatings(const std::vector<Row>& rows) {
  RaceCard card;
  int row = 1;
  for (const Row& ratings : rows) {
    for (size_t j = 0; j < ratings.size(); ++j) card.Ratings[row][j + 1] = ratings[j];
    ++row;
  }
  card.HorseCount = static_cast<float>(rows.size());
  return card;
}

// Three horses whose ranking differs from the order they were typed in:
// 2, 3, 1 with 100, 98.99.. and 47.61.., one of them rated negative.
inline RaceCard SantaAnitaRace() {
  RaceCard card = CardWithRatings(
      {{12, 4, 6, 3, -3, 2, 5, 8}, {8, 9, 7, 6, 5, 9, 8, 4}, {6, 7, 8, 9, 6, 5, 7, 6}});
  card.RaceDate = "06/14/91";
  card.TrackName = "Santa Anita Park";
  card.RaceNumber = "07";
  card.HorseNames[1] = "Thunder Road Lady";  // 17 characters each
  card.HorseNames[2] = "Golden Harbor Kid";
  card.HorseNames[3] = "Misty River Queen";
  return card;
}

}  // namespace korvant::race::fixtures
