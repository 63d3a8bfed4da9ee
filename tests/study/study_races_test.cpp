// Which races a study takes, and what it takes of them.
#include <gtest/gtest.h>

#include <random>

#include "study_fixtures.h"

namespace korvant::study {
namespace {

// Row 2 is rated 9 on every factor and nothing in the field is higher, so counting it while
// scratched would show: factor 1 totals 19 with it and 10 without. The empty braces stand for the
// payoff, which HandRace holds between finish and scratched.
HandRace FourHorses(std::vector<int> finish, std::vector<int> scratched) {
  return {{HorseRatings{3, 1, 4, 1, 5, 9, 2, 6}, HorseRatings{9, 9, 9, 9, 9, 9, 9, 9},
           HorseRatings{2, 7, 1, 8, 2, 8, 1, 8}, HorseRatings{5, 3, 5, 8, 9, 7, 9, 3}},
          std::move(finish),
          {},
          std::move(scratched)};
}

// The scratched horse takes no part: the shares and the top pick are those
// of the ranking with that horse scratched.
TEST(StudyRacesTest, ScratchedHorsesTakeNoPart) {
  const RaceResult result = ResultOf(FourHorses({4, 1}, {2}), 1);
  StudyRaces races;
  ASSERT_TRUE(AddRace(races, result));
  const StudyRace& race = races.races[0];
  ASSERT_EQ(race.horses, 3);
  const race::Handicap ranked =
      race::RankHorses(result.card, race::kFixedWeights, result.run.ScratchedRows());
  // The -1 entries are rows that cannot be picked: 0, because rows count from 1, and the scratched
  // row 2. A ranking led by row 2 would thus match no running horse.
  const std::array<int, 5> runningIndex{-1, 0, -1, 1, 2};  // rows 1, 3, 4 run as horses 0, 1, 2
  EXPECT_EQ(race.TopPick(), runningIndex[ranked.Ranking[1]]);
  EXPECT_EQ(race.placed[0], 2);  // row 4
  EXPECT_EQ(race.placed[1], 0);  // row 1
  // race refers into races, so the checks on it have to come before this move.
  const FactorTable table = TableOf(std::move(races));
  const std::array<int, 3> rows{1, 3, 4};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < kFactorCount; ++j)
      EXPECT_EQ(table.Shares(0)[i * kFactorCount + j], ranked.Ratings[rows[i]][j + 1])
          << "row " << rows[i] << " factor " << j + 1;
}

// Shares and top picks as the ranking has them, over cards with zeros,
// negative ratings, factor totals of 0 and scratched horses.
TEST(StudyRacesTest, SharesAndTopPickAreTheRankingsOwn) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> rating(-3, 9), horses(2, 13), coin(0, 5);
  for (int k = 0; k < 300; ++k) {
    HandRace hand;
    for (int i = horses(random); i > 0; --i) {
      HorseRatings r;
      for (float& v : r) v = static_cast<float>(rating(random));
      hand.horses.push_back(r);
    }
    // Starts at row 2 so that row 1, the winner set below, runs on every card; AddRace turns down
    // a race whose winner is scratched. A card of two may be left with one runner, which AddRace
    // still has to take.
    for (int row = 2; row <= static_cast<int>(hand.horses.size()); ++row)
      if (coin(random) == 0) hand.scratched.push_back(row);
    hand.finish = {1};
    const RaceResult result = ResultOf(hand, 1);
    StudyRaces races;
    ASSERT_TRUE(AddRace(races, result));
    const race::Handicap ranked =
        race::RankHorses(result.card, race::kFixedWeights, result.run.ScratchedRows());
    // Leads from a running index back to the form row: with row 2 of 4 scratched it holds 1, 3, 4,
    // so index 1 means row 3.
    std::vector<int> rows;  // the running rows, in form order
    for (int row = 1; row <= ranked.HorseCount; ++row)
      if (!result.run.Scratched(row)) rows.push_back(row);
    EXPECT_EQ(rows[races.races[0].TopPick()], ranked.Ranking[1]) << "card " << k;
    std::vector<float> shares(rows.size() * kFactorCount);
    // Shared out directly and not through TableOf, which is for races that all stay in the study:
    // a card here may have one runner or a negative factor total.
    ShareOut(races.ratings.data(), static_cast<int>(rows.size()), shares.data());
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (int j = 0; j < kFactorCount; ++j)
        ASSERT_EQ(shares[i * kFactorCount + j], ranked.Ratings[rows[i]][j + 1])
            << "card " << k << " row " << rows[i] << " factor " << j + 1;
  }
}

struct PlacesCase {
  const char* what;
  std::vector<int> finish;
  std::vector<int> scratched;
  bool added;
  int placesKnown;
};

TEST(StudyRacesTest, FinishingOrderUpToTheFirstHorseThatDidNotRun) {
  // In the fourth case row 3 has a recorded place too, but the count stops at 1 because the
  // scratched row 2 comes before it.
  const std::vector<PlacesCase> cases{
      {"no result", {}, {}, false, 0},
      {"winner scratched", {2, 1}, {2}, false, 0},
      {"winner beyond the field", {7}, {}, false, 0},
      {"second scratched", {1, 2, 3}, {2}, true, 1},
      {"all four", {2, 1, 4, 3}, {}, true, 4},
  };
  for (const PlacesCase& c : cases) {
    StudyRaces races;
    EXPECT_EQ(AddRace(races, ResultOf(FourHorses(c.finish, c.scratched), 1)), c.added) << c.what;
    if (c.added) {
      EXPECT_EQ(races.races[0].placesKnown, c.placesKnown) << c.what;
    }
  }
}

TEST(StudyRacesTest, RacesLeftOutAreCountedByReason) {
  HandRace oneRunner = FourHorses({1}, {2, 3, 4});
  HandRace negative = FourHorses({1}, {});
  // Form row 3, factor 5: the column now adds up to 5 + 9 - 30 + 9 = -7.
  negative.horses[2][4] = -30;  // last raced: total below 0
  HandRace edited = FourHorses({1}, {});
  edited.edited = true;
  const StudyReport report = RunStudy(RacesOf({oneRunner, negative, edited, FourHorses({3}, {})}));
  EXPECT_EQ(report.leftOut.oneRunner, 1);
  EXPECT_EQ(report.leftOut.negativeFactorTotal, 1);
  EXPECT_EQ(report.leftOut.editedAfterResult, 1);
  EXPECT_EQ(report.races, 1);
  // Counts the horses of the one race kept, not the 13 that run in the four races together.
  EXPECT_EQ(report.starters, 4);
}

TEST(StudyRacesTest, NoRaceWithAResult) {
  const StudyReport report = RunStudy(RacesOf({FourHorses({}, {})}));
  EXPECT_EQ(report.races, 0);
  EXPECT_EQ(report.messages, std::vector<std::string>{"no race has a result yet"});
  // Without races the figures are empty, not 0, which would read as a pick that lost.
  EXPECT_FALSE(report.topPick.win.rate);
  EXPECT_FALSE(report.fitted.logLikelihood);
}

}  // namespace
}  // namespace korvant::study
