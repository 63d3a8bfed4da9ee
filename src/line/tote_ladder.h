#pragma once
// The prices a tote board shows, and the one nearest a fair price.

#include <array>
#include <string>

namespace korvant::line {

struct TotePrice {
  int to = 1;   // "5-2": 5 to 2
  int per = 1;  //
  double Odds() const { return static_cast<double>(to) / per; }
  std::string Text() const { return std::to_string(to) + "-" + std::to_string(per); }
};

inline constexpr std::array<TotePrice, 29> kToteLadder{{
    {1, 5}, {2, 5}, {1, 2},  {3, 5},  {4, 5},  {1, 1},  {6, 5},  {7, 5},  {3, 2},  {8, 5},
    {9, 5}, {2, 1}, {5, 2},  {3, 1},  {7, 2},  {4, 1},  {9, 2},  {5, 1},  {6, 1},  {7, 1},
    {8, 1}, {9, 1}, {10, 1}, {12, 1}, {15, 1}, {20, 1}, {30, 1}, {50, 1}, {99, 1},
}};

// The ladder's price nearest `odds` in ln(o + 1), the lower of the two on a
// tie; a price within rounding of the midpoint counts as a tie. Below the
// ladder its lowest price, above it its highest.
TotePrice NearestTotePrice(double odds);

}  // namespace korvant::line
