#include "study/study_races.h"

namespace korvant::study {
namespace {

// Running horses numbered from 0 in form order, by horse row; -1 for a row
// that did not run.
std::array<int, race::kRows> RunningIndexes(const race::Handicap& ranked,
                                            const race::RowSet& scratched) {
  std::array<int, race::kRows> index{};
  index.fill(-1);
  int next = 0;
  for (int row = 1; row <= ranked.HorseCount; ++row) {
    if (!scratched[row]) index[row] = next++;
  }
  return index;
}

bool TiedAtTop(const race::Handicap& ranked) {
  return ranked.PositionCount >= 2 &&
         ranked.Scores[ranked.Ranking[1]] == ranked.Scores[ranked.Ranking[2]];
}

void TakePlaces(const RaceResult& result, const std::array<int, race::kRows>& index,
                StudyRace& entry) {
  for (const int row : race::FinishingOrder(result.run)) {
    const bool ran = row >= 1 && row < race::kRows && index[row] >= 0;
    if (!ran) break;
    if (entry.placesKnown < kPlacesUsed)
      entry.placed[entry.placesKnown] = static_cast<std::int8_t>(index[row]);
    ++entry.placesKnown;
  }
}

}  // namespace

bool AddRace(StudyRaces& races, const RaceResult& result) {
  const race::Handicap ranked =
      race::RankHorses(result.card, race::kFixedWeights, result.run.ScratchedRows());
  const std::array<int, race::kRows> index = RunningIndexes(ranked, result.run.ScratchedRows());
  StudyRace entry;
  TakePlaces(result, index, entry);
  if (entry.placesKnown == 0) return false;
  entry.id = result.id;
  entry.firstHorse = static_cast<std::uint32_t>(races.ratings.size() / kFactorCount);
  entry.horses = static_cast<std::uint8_t>(ranked.PositionCount);
  entry.topPick = static_cast<std::int8_t>(index[ranked.Ranking[1]]);
  entry.tieAtTop = TiedAtTop(ranked);
  entry.editedAfterResult = result.editedAfterResult;
  const std::vector<int> winners = race::Winners(result.run);
  if (!winners.empty()) entry.winPayoff = result.run.Payoff(winners[0]).value_or(0);
  for (int row = 1; row <= ranked.HorseCount; ++row) {
    if (index[row] < 0) continue;
    for (int j = 1; j <= kFactorCount; ++j) races.ratings.push_back(result.card.Ratings[row][j]);
  }
  races.races.push_back(entry);
  return true;
}

}  // namespace korvant::study
