#pragma once
// Small races typed by hand for the study's tests.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "study/study_parts.h"
#include "study/study_races.h"

namespace korvant::study {

using HorseRatings = std::array<float, kFactorCount>;

struct HandRace {
  std::vector<HorseRatings> horses;  // form rows 1, 2, ...
  std::vector<int> finish;           // form rows, the winner first; -row: a dead heat
                                     // with the horse before it
  std::optional<double> payoff{};
  std::vector<int> scratched{};  // form rows
  bool edited = false;
  std::vector<double> winnerPayoffs{};  // after a dead heat: each winner's, in finish order
};

inline RaceResult ResultOf(const HandRace& hand, std::int64_t id) {
  RaceResult result;
  result.id = id;
  result.card.HorseCount = static_cast<float>(hand.horses.size());
  for (std::size_t i = 0; i < hand.horses.size(); ++i)
    for (int j = 0; j < kFactorCount; ++j) result.card.Ratings[i + 1][j + 1] = hand.horses[i][j];
  int place = 0;
  for (std::size_t k = 0; k < hand.finish.size(); ++k) {
    if (hand.finish[k] > 0) place = static_cast<int>(k) + 1;
    result.run.SetPlace(std::abs(hand.finish[k]), place);
    if (k < hand.winnerPayoffs.size())
      result.run.SetPayoff(std::abs(hand.finish[k]), hand.winnerPayoffs[k]);
  }
  if (!hand.finish.empty() && hand.payoff) result.run.SetPayoff(hand.finish[0], hand.payoff);
  for (const int row : hand.scratched) result.run.SetScratched(row, true);
  result.editedAfterResult = hand.edited;
  return result;
}

// Some message of the report holds `part`.
inline bool HasMessage(const StudyReport& report, const std::string& part) {
  return std::any_of(report.messages.begin(), report.messages.end(),
                     [&](const std::string& m) { return m.find(part) != std::string::npos; });
}

// The races with IDs 1, 2, ... in the order given.
inline StudyRaces RacesOf(const std::vector<HandRace>& hands) {
  StudyRaces races;
  for (std::size_t k = 0; k < hands.size(); ++k)
    AddRace(races, ResultOf(hands[k], static_cast<std::int64_t>(k + 1)));
  return races;
}

// The table a fit reads, for races that all stay in the study.
inline FactorTable TableOf(StudyRaces races) {
  StudyReport report;
  return KeepRaces(std::move(races), report).table;
}

// One horse rated `first` on factor 1 and `others` on every other factor.
inline HorseRatings Rated(float first, float others) {
  HorseRatings ratings;
  ratings.fill(others);
  ratings[0] = first;
  return ratings;
}

inline bool Finite(const std::optional<double>& value) {
  return !value || std::isfinite(*value);
}

}  // namespace korvant::study
