#include "race/handicap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "race/race_fixtures.h"

namespace korvant::race {
namespace {

using fixtures::CardWithRatings;
using fixtures::Row;

std::vector<int> RankingOf(const Handicap& result) {
  return {result.Ranking.begin() + 1, result.Ranking.begin() + 1 + result.RowCount};
}

std::vector<float> ScoresOf(const Handicap& result) {
  return {result.Scores.begin() + 1, result.Scores.begin() + 1 + result.RowCount};
}

TEST(RankHorses, ThreeHorseRaceScoresAndRanking) {
  RaceCard card = CardWithRatings(
      {{8, 9, 7, 6, 5, 9, 8, 4}, {6, 7, 8, 9, 6, 5, 7, 6}, {5, 4, 6, 3, 7, 2, 5, 8}});
  Handicap result;
  RankHorses(card, result);
  EXPECT_EQ(card.HorseCount, 4.0f);
  EXPECT_EQ(result.RowCount, 4);
  EXPECT_EQ(result.Scores[1], 100.0f);
  EXPECT_NEAR(result.Scores[2], 95.527, 0.0005);
  EXPECT_NEAR(result.Scores[3], 69.404, 0.0005);
  EXPECT_EQ(result.Scores[4], 0.0f);  // the empty row after the last horse
  EXPECT_EQ(RankingOf(result), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(result.Weights[1], 10.0f / 71.0f);
  EXPECT_EQ(result.Weights[8], 7.0f / 71.0f);
  // The typed ratings survive as raw ratings; the card holds their shares.
  EXPECT_EQ(result.RawRatings[2][4], 9.0f);
  EXPECT_EQ(card.Ratings[2][4], static_cast<float>(9.0 / 18.0));
  EXPECT_EQ(card.Ratings[1][1], static_cast<float>(8.0 / 19.0));
}

// Scores from a race where rounding only the running total, not the product
// inside each addition, decides the last bit: a double accumulator or a
// rounded product gives a neighbouring float.
TEST(RankHorses, RoundsWhatItStoresAndNothingElse) {
  RaceCard card = CardWithRatings({{48, 48, 58, 66, 49, 82, 76, 87},
                                   {71, 13, 79, 64, 34, 55, 81, 92},
                                   {91, 30, 38, 55, 33, 66, 38, 70}});
  Handicap result;
  RankHorses(card, result);
  EXPECT_EQ(ScoresOf(result), (std::vector<float>{100.0f, 0x1.5b137ep+6f, 0x1.3d4a8ap+6f, 0.0f}));
}

struct TieCase {
  std::string name;
  std::vector<Row> rows;
  std::vector<int> ranking;
};

class RankHorsesTies : public ::testing::TestWithParam<TieCase> {};

TEST_P(RankHorsesTies, ExchangeSortOrdersEqualScores) {
  const TieCase& c = GetParam();
  RaceCard card = CardWithRatings(c.rows);
  Handicap result;
  RankHorses(card, result);
  EXPECT_EQ(RankingOf(result), c.ranking);
}

const Row kOnes{1, 1, 1, 1, 1, 1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Table, RankHorsesTies,
    ::testing::Values(TieCase{"TwoEqualHorses", {kOnes, kOnes}, {2, 1, 3}},
                      TieCase{"ThreeTiedAtTheTop", {kOnes, kOnes, kOnes}, {2, 3, 1, 4}},
                      TieCase{"ThreeTiedBehindTheBest",
                              {{0, 0, 0, 0, 0, 0, 0, 5},
                               {0, 0, 0, 0, 0, 0, 0, 4},
                               {0, 0, 0, 0, 0, 0, 0, 4},
                               {0, 0, 0, 0, 0, 0, 0, 4}},
                              {1, 4, 2, 3, 5}},
                      // The unrated horse 2 ties with the empty row 3 and falls
                      // behind it, out of the two positions shown.
                      TieCase{"UnratedHorseTiesWithEmptyRow", {kOnes, Row(8, 0)}, {1, 3, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(RankHorses, ScalingOneFactorByAWholeNumberChangesNoScore) {
  const auto example = [] {
    return CardWithRatings(
        {{8, 9, 7, 6, 5, 9, 8, 4}, {6, 7, 8, 9, 6, 5, 7, 6}, {5, 4, 6, 3, 7, 2, 5, 8}});
  };
  RaceCard plain = example();
  Handicap expected;
  RankHorses(plain, expected);
  for (int factor = 1; factor <= kFactorCount; ++factor) {
    for (float multiple : {2.0f, 7.0f, 11.0f}) {
      RaceCard card = example();
      for (int row = 1; row <= 3; ++row) card.Ratings[row][factor] *= multiple;
      Handicap result;
      RankHorses(card, result);
      EXPECT_EQ(ScoresOf(result), ScoresOf(expected)) << "factor " << factor << " x" << multiple;
    }
  }
}

struct ScoreCase {
  std::string name;
  std::vector<Row> rows;
  std::vector<float> scores;  // rows 1 to RowCount
};

class RankHorsesScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(RankHorsesScores, GivesFiniteScores) {
  const ScoreCase& c = GetParam();
  RaceCard card = CardWithRatings(c.rows);
  Handicap result;
  RankHorses(card, result);
  EXPECT_EQ(ScoresOf(result), c.scores);
  for (int row = 1; row <= result.RowCount; ++row) {
    for (int j = 1; j <= kFactorCount; ++j) EXPECT_TRUE(std::isfinite(card.Ratings[row][j]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RankHorsesScores,
    ::testing::Values(
        // Only factor 2 is rated; the seven empty factors add nothing.
        ScoreCase{"EmptyFactorsContributeNothing", {{0, 3}, {0, 1}}, {100.0f, 33.333332f, 0.0f}},
        // Factor 4's ratings cancel to a total of 0: no share, no division.
        ScoreCase{"CancellingFactorContributesNothing",
                  {{0, 3, 0, 5}, {0, 1, 0, -5}},
                  {100.0f, 33.333332f, 0.0f}},
        // No score above 0: the scores stay unscaled instead of 0 / 0.
        ScoreCase{"NothingRated", {Row(8, 0), Row(8, 0)}, {0.0f, 0.0f, 0.0f}},
        ScoreCase{"OnlyCancellingRatings", {{5, 0, -2}, {-5, 0, 2}}, {0.0f, 0.0f, 0.0f}},
        // A negative total is not a zero total: the shares keep its sign rules.
        ScoreCase{"NegativeTotalKeepsItsShares", {{-2}, {-3}}, {66.666664f, 100.0f, 0.0f}}),
    [](const auto& info) { return info.param.name; });

struct CountCase {
  std::string name;
  float typed;
  int rowsTaken;
};

class RankHorsesCounts : public ::testing::TestWithParam<CountCase> {};

// Every row of the arrays is rated, so a computation that takes more rows
// than it should shows in the ranking; rows it must not touch keep a marker.
TEST_P(RankHorsesCounts, StaysInsideTheArrays) {
  const CountCase& c = GetParam();
  RaceCard card;
  for (int row = 1; row < kRows; ++row) {
    for (int j = 1; j <= kFactorCount; ++j) card.Ratings[row][j] = static_cast<float>(row);
  }
  card.HorseCount = c.typed;
  Handicap result;
  result.Scores.fill(-7.0f);
  result.Ranking.fill(-7);
  RankHorses(card, result);
  ASSERT_EQ(result.RowCount, c.rowsTaken);
  std::vector<int> ranking = RankingOf(result);
  std::sort(ranking.begin(), ranking.end());
  for (int k = 0; k < c.rowsTaken; ++k) EXPECT_EQ(ranking[k], k + 1);
  EXPECT_EQ(result.Ranking[0], -7);
  for (int row = c.rowsTaken + 1; row < kRows; ++row) {
    EXPECT_EQ(result.Scores[row], -7.0f);
    EXPECT_EQ(result.Ranking[row], -7);
    EXPECT_EQ(card.Ratings[row][1], static_cast<float>(row));
  }
  if (c.rowsTaken > 0) {
    EXPECT_EQ(result.Scores[result.Ranking[1]], 100.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RankHorsesCounts,
    ::testing::Values(CountCase{"Zero", 0, 1}, CountCase{"One", 1, 2},
                      CountCase{"Thirteen", 13, 14}, CountCase{"Fifteen", 15, 16},
                      CountCase{"Sixteen", 16, 16}, CountCase{"Twenty", 20, 16},
                      CountCase{"Huge", 1e30f, 16},
                      CountCase{"Infinite", std::numeric_limits<float>::infinity(), 16},
                      CountCase{"Fraction", 2.5f, 3}, CountCase{"MinusOne", -1, 0},
                      CountCase{"MinusFive", -5, 0},
                      CountCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const auto& info) { return info.param.name; });

TEST(RankHorses, RaisesTheHorseCountByOne) {
  for (float typed : {-5.0f, 0.0f, 3.0f, 20.0f}) {
    RaceCard card;
    card.HorseCount = typed;
    Handicap result;
    RankHorses(card, result);
    EXPECT_EQ(card.HorseCount, typed + 1);
  }
}

}  // namespace
}  // namespace korvant::race
