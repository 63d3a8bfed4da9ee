#include "race/handicap.h"

#include <cmath>
#include <utility>

#include "race/normaliser.h"

namespace korvant::race {
namespace {

// Every stored value is single precision; each operation is done in double
// and rounded once, where its result is stored.
float Stored(double value) {
  return static_cast<float>(value);
}

void SetWeights(const FactorWeights& weights, Handicap& result) {
  result.GivenWeights = weights;
  for (int j = 1; j <= kFactorCount; ++j) result.Weights[j] = weights[j];
  ShareOut<float>(kFactorCount, [&](int k) -> float& { return result.Weights[k + 1]; });
}

// The typed ratings of the rows that take part; the others stay 0.
void TakeRatings(const RaceCard& card, const RowSet& scratched, Handicap& result) {
  for (int i = 1; i <= result.HorseCount; ++i) {
    for (int j = 1; j <= kFactorCount; ++j) {
      result.RawRatings[i][j] = card.Ratings[i][j];
      if (!scratched[i]) result.Ratings[i][j] = card.Ratings[i][j];
    }
  }
}

// A factor whose total is 0 cannot be shared out over the field; it
// contributes nothing to any score instead of dividing by zero.
void NormaliseFactor(Handicap& result, int factor) {
  ShareOut<float>(result.RowCount, [&](int k) -> float& { return result.Ratings[k + 1][factor]; });
}

// The score is a running total, stored after every addition; the product
// inside each addition is not rounded.
void ScoreRows(Handicap& result) {
  for (int i = 1; i <= result.RowCount; ++i) {
    float score = 0;
    for (int j = 1; j <= kFactorCount; ++j) {
      score = Stored(double{score} + double{result.Weights[j]} * result.Ratings[i][j]);
    }
    result.Scores[i] = score;
  }
}

// The best score stays 0 when no score is above 0; the scores are then left
// unscaled rather than divided by zero.
void ScaleScores(Handicap& result) {
  float best = 0;
  for (int i = 1; i <= result.RowCount; ++i) {
    if (result.Scores[i] > best) best = result.Scores[i];
  }
  if (best == 0) return;
  for (int i = 1; i <= result.RowCount; ++i) {
    result.Scores[i] = Stored(double{result.Scores[i]} * 100.0 / best);
  }
}

// An exchange sort of RowCount passes that also exchanges equal scores: the
// order of tied horses is part of the program's visible behaviour.
void SortRanking(Handicap& result) {
  const int rows = result.RowCount;
  for (int i = 1; i <= rows; ++i) result.Ranking[i] = i;
  for (int pass = 1; pass <= rows; ++pass) {
    for (int j = 1; j <= rows - 1; ++j) {
      if (result.Scores[result.Ranking[j]] <= result.Scores[result.Ranking[j + 1]]) {
        std::swap(result.Ranking[j], result.Ranking[j + 1]);
      }
    }
  }
}

// Keeps the order of the rows that ran and drops the others: the row after
// the last horse and the scratched horses.
void DropRowsThatDidNotRun(const RowSet& scratched, Handicap& result) {
  int kept = 0;
  for (int k = 1; k <= result.RowCount; ++k) {
    const int row = result.Ranking[k];
    if (row <= result.HorseCount && !scratched[row]) result.Ranking[++kept] = row;
  }
  for (int k = kept + 1; k <= result.RowCount; ++k) result.Ranking[k] = 0;
  result.PositionCount = kept;
}

}  // namespace

int CountedHorses(float horseCount) {
  if (!(horseCount >= 0)) return -1;
  if (horseCount >= kFormHorses) return kFormHorses;
  return static_cast<int>(horseCount);
}

Handicap RankHorses(const RaceCard& card, const FactorWeights& weights, const RowSet& scratched) {
  Handicap result;
  const int counted = CountedHorses(card.HorseCount);
  result.HorseCount = counted < 0 ? 0 : counted;
  result.RowCount = counted + 1;
  SetWeights(weights, result);
  TakeRatings(card, scratched, result);
  for (int j = 1; j <= kFactorCount; ++j) NormaliseFactor(result, j);
  ScoreRows(result);
  ScaleScores(result);
  SortRanking(result);
  DropRowsThatDidNotRun(scratched, result);
  return result;
}

}  // namespace korvant::race
