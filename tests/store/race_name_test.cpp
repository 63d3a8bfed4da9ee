// Naming a saved race on the command line, and a saved ranking's weights:
// the conversions open, export, delete, finish, scratch and import share.
#include "store/race_name.h"

#include <gtest/gtest.h>

#include "race/handicap.h"
#include "store/saved_ranking.h"
#include "support/store_fixture.h"

namespace korvant::store {
namespace {

TEST(RaceName, LastIsTheRaceSavedLatestAndNoneInAnEmptyStore) {
  testing::TempFolder folder;
  auto races = RaceStore::Open(folder.File("races.sqlite3"), RaceStore::Mode::kCreate,
                               std::chrono::seconds(1));
  EXPECT_EQ(RaceNamed(*races, "last"), std::nullopt);
  SavedRace first = testing::FullRace(), second = testing::FullRace();
  races->Insert(first);
  races->Insert(second);
  EXPECT_EQ(RaceNamed(*races, "last"), second.id);
  EXPECT_EQ(RaceNamed(*races, "1"), first.id);
  // A number is an ID whether or not a race has it; loading it tells.
  EXPECT_EQ(RaceNamed(*races, "77"), 77);
}

TEST(SavedRankingTest, KeepsTheWeightsAsGivenAndReadsThemBack) {
  race::RaceCard card;
  card.HorseCount = 2;
  card.HorseNames[1] = "Blue Shoe";
  card.HorseNames[2] = "Quiet Quaker";
  card.Ratings[1] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  card.Ratings[2] = {0, 8, 7, 6, 5, 4, 3, 2, 1};
  const race::FactorWeights weights{0, 2, 0, 0, 0, 0, 0, 0, 6};
  const SavedRanking ranking = RankingOf(race::RankHorses(card, weights));
  EXPECT_EQ(ranking.weights, (std::vector<float>{2, 0, 0, 0, 0, 0, 0, 6}));
  // The fixed weights, heavier on the first factors, would put horse 2 first.
  EXPECT_EQ(ranking.order, (std::vector<int>{1, 2}));
  EXPECT_EQ(WeightsOf(ranking), weights);
  // A ranking kept without its weights was made with the fixed ones.
  EXPECT_EQ(WeightsOf(SavedRanking{ranking.scores, ranking.order, {}}), race::kFixedWeights);
}

}  // namespace
}  // namespace korvant::store
