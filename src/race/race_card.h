#pragma once
// The one race being handicapped, and what the computation makes of it.

#include <array>
#include <bitset>
#include <string>

#include "rules/date_check.h"
#include "rules/race_rules.h"

namespace korvant::race {

// The record's horse rows 0 to 16; not the screen's rows (console::kRows).
inline constexpr int kRecordRows = 17;
inline constexpr int kRows = kRecordRows;  // the former name, until its last readers move
inline constexpr int kFactors = 17;        // factor columns 0 to 16
using rules::kEmptyDate;                   // RaceDate when no date was typed
using rules::kFactorCount;                 // factors 1 to 8 are rated
using rules::kFormHorses;                  // horses 1 to 13 are on the race form

using RatingTable = std::array<std::array<float, kFactors>, kRecordRows>;

// A set of horse rows, indexed by row (scratched horses, for one).
using RowSet = std::bitset<kRecordRows>;

struct RaceCard {
  std::string RaceDate;
  std::string TrackName;
  std::string RaceNumber;
  float HorseCount = 0;
  std::array<std::string, kRecordRows> HorseNames{};
  RatingTable Ratings{};

  bool operator==(const RaceCard&) const = default;
};

// What RankHorses makes of a race, for the results display and the hard
// copies; the race itself is left as typed.
struct Handicap {
  std::array<float, kFactorCount + 1> Weights{};       // factors 1 to 8, adding up to 1
  std::array<float, kFactorCount + 1> GivenWeights{};  // the same as given, before dividing
  RatingTable RawRatings{};                            // the ratings as typed, rows 1 to HorseCount
  RatingTable Ratings{};                               // each factor's shares of the field
  std::array<float, kRows> Scores{};
  std::array<int, kRows> Ranking{};  // positions 1 to PositionCount: horse rows, best first
  int RowCount = 0;                  // rows sorted: the horses and the row after the last
  int HorseCount = 0;                // horses counted, rows 1 to HorseCount
  int PositionCount = 0;             // ranking positions: the counted horses that ran
};

}  // namespace korvant::race
