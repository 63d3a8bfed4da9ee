#pragma once
// The one race being handicapped, and what the computation makes of it.

#include <array>
#include <string>

namespace korvant::race {

inline constexpr int kRows = 17;        // horse rows 0 to 16
inline constexpr int kFactors = 17;     // factor columns 0 to 16
inline constexpr int kFormHorses = 13;  // horses 1 to 13 are on the race form
inline constexpr int kFactorCount = 8;  // factors 1 to 8 are rated
inline constexpr const char* kEmptyDate = "  /  /  ";

using RatingTable = std::array<std::array<float, kFactors>, kRows>;

struct RaceCard {
  std::string RaceDate;
  std::string TrackName;
  std::string RaceNumber;
  float HorseCount = 0;
  std::array<std::string, kRows> HorseNames{};
  RatingTable Ratings{};
};

// What RankHorses leaves behind for the results display.
struct Handicap {
  std::array<float, kFactorCount + 1> Weights{};  // factors 1 to 8
  RatingTable RawRatings{};                       // the ratings as typed
  std::array<float, kRows> Scores{};
  std::array<int, kRows> Ranking{};  // horse row numbers, best first
  int RowCount = 0;                  // HorseCount + 1
};

}  // namespace korvant::race
