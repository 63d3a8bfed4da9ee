#include "race/handicap.h"

#include <array>
#include <utility>

namespace korvant::race {
namespace {

// Every stored value is single precision; each operation is done in double
// and rounded once, where its result is stored.
float Stored(double value) {
  return static_cast<float>(value);
}

constexpr std::array<float, kFactorCount + 1> kStartingWeights{0, 10, 10, 10, 9, 9, 8, 8, 7};

void SetWeights(Handicap& result) {
  float total = 0;
  for (int j = 1; j <= kFactorCount; ++j) {
    result.Weights[j] = kStartingWeights[j];
    total = Stored(double{total} + result.Weights[j]);
  }
  for (int j = 1; j <= kFactorCount; ++j)
    result.Weights[j] = Stored(double{result.Weights[j]} / total);
}

float FactorTotal(const RaceCard& card, int factor, int rows) {
  float total = 0;
  for (int i = 1; i <= rows; ++i) total = Stored(double{total} + card.Ratings[i][factor]);
  return total;
}

// A factor whose total is 0 cannot be shared out over the field; it
// contributes nothing to any score instead of dividing by zero.
void NormaliseFactor(RaceCard& card, Handicap& result, int factor, int rows) {
  const float total = FactorTotal(card, factor, rows);
  for (int i = 1; i <= rows; ++i) {
    float& rating = card.Ratings[i][factor];
    result.RawRatings[i][factor] = rating;
    rating = total == 0 ? 0.0f : Stored(double{rating} / total);
  }
}

// The score is a running total, stored after every addition; the product
// inside each addition is not rounded.
void ScoreRows(const RaceCard& card, Handicap& result, int rows) {
  for (int i = 1; i <= rows; ++i) {
    float score = 0;
    for (int j = 1; j <= kFactorCount; ++j) {
      score = Stored(double{score} + double{result.Weights[j]} * card.Ratings[i][j]);
    }
    result.Scores[i] = score;
  }
}

// The best score stays 0 when no score is above 0; the scores are then left
// unscaled rather than divided by zero.
void ScaleScores(Handicap& result, int rows) {
  float best = 0;
  for (int i = 1; i <= rows; ++i) {
    if (result.Scores[i] > best) best = result.Scores[i];
  }
  if (best == 0) return;
  for (int i = 1; i <= rows; ++i) {
    result.Scores[i] = Stored(double{result.Scores[i]} * 100.0 / best);
  }
}

// An exchange sort of rows passes that also exchanges equal scores: the order
// of tied horses is part of the program's visible behaviour.
void SortRanking(Handicap& result, int rows) {
  for (int i = 1; i <= rows; ++i) result.Ranking[i] = i;
  for (int pass = 1; pass <= rows; ++pass) {
    for (int j = 1; j <= rows - 1; ++j) {
      if (result.Scores[result.Ranking[j]] <= result.Scores[result.Ranking[j + 1]]) {
        std::swap(result.Ranking[j], result.Ranking[j + 1]);
      }
    }
  }
}

}  // namespace

int RowsTaken(float rowCount) {
  constexpr int kLastRow = kRows - 1;
  if (!(rowCount >= 1)) return 0;
  if (rowCount >= kLastRow) return kLastRow;
  return static_cast<int>(rowCount);
}

void RankHorses(RaceCard& card, Handicap& result) {
  card.HorseCount = Stored(double{card.HorseCount} + 1);
  const int rows = RowsTaken(card.HorseCount);
  result.RowCount = rows;
  SetWeights(result);
  for (int j = 1; j <= kFactorCount; ++j) NormaliseFactor(card, result, j, rows);
  ScoreRows(card, result, rows);
  ScaleScores(result, rows);
  SortRanking(result, rows);
}

}  // namespace korvant::race
