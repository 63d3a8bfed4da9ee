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
  return {result.Ranking.begin() + 1, result.Ranking.begin() + 1 + result.PositionCount};
}

std::vector<float> ScoresOf(const Handicap& result) {
  return {result.Scores.begin() + 1, result.Scores.begin() + 1 + result.RowCount};
}

TEST(RankHorses, ThreeHorseRaceScoresAndRanking) {
  const RaceCard card = CardWithRatings(
      {{8, 9, 7, 6, 5, 9, 8, 4}, {6, 7, 8, 9, 6, 5, 7, 6}, {5, 4, 6, 3, 7, 2, 5, 8}});
  const Handicap result = RankHorses(card);
  EXPECT_EQ(result.RowCount, 4);
  EXPECT_EQ(result.HorseCount, 3);
  EXPECT_EQ(result.Scores[1], 100.0f);
  EXPECT_NEAR(result.Scores[2], 95.527, 0.0005);
  EXPECT_NEAR(result.Scores[3], 69.404, 0.0005);
  EXPECT_EQ(result.Scores[4], 0.0f);  // the empty row after the last horse
  EXPECT_EQ(RankingOf(result), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(result.Weights[1], 10.0f / 71.0f);
  EXPECT_EQ(result.Weights[8], 7.0f / 71.0f);
  // The card keeps the typed ratings; the result holds them and their shares.
  EXPECT_EQ(result.RawRatings[2][4], 9.0f);
  EXPECT_EQ(card.Ratings[2][4], 9.0f);
  EXPECT_EQ(result.Ratings[2][4], static_cast<float>(9.0 / 18.0));
  EXPECT_EQ(result.Ratings[1][1], static_cast<float>(8.0 / 19.0));
}

// Scores from a race where rounding only the running total, not the product
// inside each addition, decides the last bit: a double accumulator or a
// rounded product gives a neighbouring float.
TEST(RankHorses, RoundsWhatItStoresAndNothingElse) {
  const Handicap result = RankHorses(CardWithRatings({{48, 48, 58, 66, 49, 82, 76, 87},
                                                      {71, 13, 79, 64, 34, 55, 81, 92},
                                                      {91, 30, 38, 55, 33, 66, 38, 70}}));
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
  EXPECT_EQ(RankingOf(RankHorses(CardWithRatings(c.rows))), c.ranking);
}

const Row kOnes{1, 1, 1, 1, 1, 1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Table, RankHorsesTies,
    ::testing::Values(TieCase{"TwoEqualHorses", {kOnes, kOnes}, {2, 1}},
                      TieCase{"ThreeTiedAtTheTop", {kOnes, kOnes, kOnes}, {2, 3, 1}},
                      TieCase{"ThreeTiedBehindTheBest",
                              {{0, 0, 0, 0, 0, 0, 0, 5},
                               {0, 0, 0, 0, 0, 0, 0, 4},
                               {0, 0, 0, 0, 0, 0, 0, 4},
                               {0, 0, 0, 0, 0, 0, 0, 4}},
                              {1, 4, 2, 3}},
                      // The row after the last horse ties with the unrated
                      // horse 2 and is sorted ahead of it, then taken out of
                      // the order: both horses are shown.
                      TieCase{"UnratedHorseTiesWithTheRowAfter", {kOnes, Row(8, 0)}, {1, 2}},
                      // Three horses at 0 tie with the row after the last: the
                      // sort's order of ties stands, that row left out.
                      TieCase{"AllUnrated", {Row(8, 0), Row(8, 0), Row(8, 0)}, {1, 2, 3}}),
    [](const auto& info) { return info.param.name; });

TEST(RankHorses, ScalingOneFactorByAWholeNumberChangesNoScore) {
  const auto example = [] {
    return CardWithRatings(
        {{8, 9, 7, 6, 5, 9, 8, 4}, {6, 7, 8, 9, 6, 5, 7, 6}, {5, 4, 6, 3, 7, 2, 5, 8}});
  };
  const Handicap expected = RankHorses(example());
  for (int factor = 1; factor <= kFactorCount; ++factor) {
    for (float multiple : {2.0f, 7.0f, 11.0f}) {
      RaceCard card = example();
      for (int row = 1; row <= 3; ++row) card.Ratings[row][factor] *= multiple;
      const Handicap result = RankHorses(card);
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
  const Handicap result = RankHorses(CardWithRatings(c.rows));
  EXPECT_EQ(ScoresOf(result), c.scores);
  for (int row = 1; row <= result.RowCount; ++row) {
    for (int j = 1; j <= kFactorCount; ++j) EXPECT_TRUE(std::isfinite(result.Ratings[row][j]));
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
  int rowsSorted;
  int positions;
};

class RankHorsesCounts : public ::testing::TestWithParam<CountCase> {};

// Every row of the arrays is rated, so a computation that takes more rows
// than it should shows in the ranking.
TEST_P(RankHorsesCounts, StaysInsideTheForm) {
  const CountCase& c = GetParam();
  RaceCard card;
  for (int row = 1; row < kRows; ++row) {
    for (int j = 1; j <= kFactorCount; ++j) card.Ratings[row][j] = static_cast<float>(row);
  }
  card.HorseCount = c.typed;
  const Handicap result = RankHorses(card);
  EXPECT_EQ(result.RowCount, c.rowsSorted);
  ASSERT_EQ(result.PositionCount, c.positions);
  std::vector<int> ranking = RankingOf(result);
  if (c.positions > 0) {
    EXPECT_EQ(ranking.front(), c.positions);  // the last counted row is rated highest
  }
  std::sort(ranking.begin(), ranking.end());
  for (int k = 0; k < c.positions; ++k) EXPECT_EQ(ranking[k], k + 1);
  for (int row = c.rowsSorted + 1; row < kRows; ++row) EXPECT_EQ(result.Scores[row], 0.0f);
  if (c.positions > 0) {
    EXPECT_EQ(result.Scores[result.Ranking[1]], 100.0f);
  }
}

// A count above the form's 13 horses (forced through with Esc, Esc) is taken
// as 13: the sort runs over 14 rows and 13 lines are shown.
INSTANTIATE_TEST_SUITE_P(
    Table, RankHorsesCounts,
    ::testing::Values(CountCase{"Zero", 0, 1, 0}, CountCase{"One", 1, 2, 1},
                      CountCase{"Thirteen", 13, 14, 13}, CountCase{"Fifteen", 15, 14, 13},
                      CountCase{"NinetyNine", 99, 14, 13}, CountCase{"Huge", 1e30f, 14, 13},
                      CountCase{"Infinite", std::numeric_limits<float>::infinity(), 14, 13},
                      CountCase{"Fraction", 2.5f, 3, 2}, CountCase{"MinusOne", -1, 0, 0},
                      CountCase{"MinusFive", -5, 0, 0},
                      CountCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 0, 0}),
    [](const auto& info) { return info.param.name; });

struct RowAfterCase {
  std::string name;
  std::vector<Row> typed;  // more rows than counted: the extra ones typed but not in the race
  float count;
  std::vector<int> ranking;
  std::vector<float> shownScores;  // in ranking order
};

class RankHorsesRowAfterTheLast : public ::testing::TestWithParam<RowAfterCase> {};

// The row after the last horse takes no part: it never shows as an unnamed
// line, never pushes a counted horse out, and what was typed there counts for
// nothing.
TEST_P(RankHorsesRowAfterTheLast, ShowsExactlyTheCountedHorses) {
  const RowAfterCase& c = GetParam();
  RaceCard card = CardWithRatings(c.typed);
  card.HorseCount = c.count;
  const Handicap result = RankHorses(card);
  EXPECT_EQ(RankingOf(result), c.ranking);
  ASSERT_EQ(result.PositionCount, static_cast<int>(c.shownScores.size()));
  for (int k = 1; k <= result.PositionCount; ++k)
    EXPECT_NEAR(result.Scores[result.Ranking[k]], c.shownScores[k - 1], 1e-4) << "position " << k;
}

const Row kFives(8, 5);
const Row kZeros(8, 0);
const Row kMinusOnes(8, -1);

INSTANTIATE_TEST_SUITE_P(
    Table, RankHorsesRowAfterTheLast,
    ::testing::Values(
        RowAfterCase{"HorseRatedZeroIsShown", {kFives, kZeros}, 2, {1, 2}, {100.0f, 0.0f}},
        RowAfterCase{
            "HorseRatedBelowZeroIsShown", {kFives, kMinusOnes}, 2, {1, 2}, {100.0f, -20.0f}},
        // Horse 3 is typed but the count is 2: it could top the ranking.
        RowAfterCase{"TypedRowAfterTheCountTakesNoPart",
                     {{1, 1, 1, 1, 1, 1, 1, 1}, {3, 3, 3, 3, 3, 3, 3, 3}, Row(8, 99)},
                     2,
                     {2, 1},
                     {100.0f, 33.3333f}},
        RowAfterCase{"OnlyHorseRatedBelowZero", {kMinusOnes}, 1, {1}, {100.0f}},
        RowAfterCase{"CountOfZeroShowsNothing", {kFives}, 0, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(RankHorses, WhatIsTypedAfterTheCountChangesNoScore) {
  RaceCard typedAfter =
      CardWithRatings({{8, 9, 7, 6, 5, 9, 8, 4}, {6, 7, 8, 9, 6, 5, 7, 6}, Row(8, 99)});
  typedAfter.HorseNames[3] = "Not In The Race";
  typedAfter.HorseCount = 2;
  const Handicap expected =
      RankHorses(CardWithRatings({{8, 9, 7, 6, 5, 9, 8, 4}, {6, 7, 8, 9, 6, 5, 7, 6}}));
  const Handicap result = RankHorses(typedAfter);
  EXPECT_EQ(ScoresOf(result), ScoresOf(expected));
  EXPECT_EQ(RankingOf(result), RankingOf(expected));
}

TEST(RankHorses, ScratchedHorsesAreReadAsZerosAndTakenOut) {
  RaceCard card = CardWithRatings(
      {{8, 9, 7, 6, 5, 9, 8, 4}, {9, 9, 9, 9, 9, 9, 9, 9}, {5, 4, 6, 3, 7, 2, 5, 8}});
  RowSet scratched;
  scratched.set(2);
  const Handicap withScratch = RankHorses(card, kFixedWeights, scratched);
  const Handicap twoHorses =
      RankHorses(CardWithRatings({{8, 9, 7, 6, 5, 9, 8, 4}, {5, 4, 6, 3, 7, 2, 5, 8}}));
  EXPECT_EQ(RankingOf(withScratch), (std::vector<int>{1, 3}));
  EXPECT_EQ(withScratch.Scores[1], twoHorses.Scores[1]);
  EXPECT_EQ(withScratch.Scores[3], twoHorses.Scores[2]);
  EXPECT_EQ(withScratch.HorseCount, 3);  // the input data still lists it as typed
  EXPECT_EQ(withScratch.RawRatings[2][1], 9.0f);
}

TEST(RankHorses, OtherWeightsAreDividedByTheirTotal) {
  const RaceCard card = CardWithRatings({{4, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 9}});
  // Only factor 1 counts: horse 1 has four fifths of it.
  const Handicap first = RankHorses(card, FactorWeights{0, 3, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(first.Weights[1], 1.0f);
  EXPECT_EQ(RankingOf(first), (std::vector<int>{1, 2}));
  EXPECT_EQ(first.Scores[2], 25.0f);
  // Only factor 8 counts: horse 2 has all of it.
  const Handicap last = RankHorses(card, FactorWeights{0, 0, 0, 0, 0, 0, 0, 0, 2});
  EXPECT_EQ(RankingOf(last), (std::vector<int>{2, 1}));
  EXPECT_EQ(last.Scores[1], 0.0f);
}

}  // namespace
}  // namespace korvant::race
