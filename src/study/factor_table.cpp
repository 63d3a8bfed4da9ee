/*
 * Computes totals and shares one factor at a time, giving the race routines an accessor that
 * strides over the horses' rows of kFactorCount ratings.
 */
#include "study/factor_table.h"

#include <algorithm>
#include <array>

#include "race/normaliser.h"

namespace korvant::study {

float FactorTotal(const float* ratings, int horses, int factor) {
  return race::TotalOf<float>(
      horses, [&](int i) { return ratings[std::size_t(i) * kFactorCount + factor]; });
}

void ShareOut(const float* ratings, int horses, float* shares) {
  // The shares are worked out in a copy, which lets `shares` overlap `ratings`; it has room for
  // kMostRunners horses at most.
  std::array<float, kMostRunners * kFactorCount> typed{};
  std::copy_n(ratings, std::size_t(horses) * kFactorCount, typed.begin());
  for (int j = 0; j < kFactorCount; ++j) {
    race::ShareOut<float>(
        horses, [&](int i) -> float& { return typed[std::size_t(i) * kFactorCount + j]; });
  }
  std::copy_n(typed.begin(), std::size_t(horses) * kFactorCount, shares);
}

}  // namespace korvant::study
