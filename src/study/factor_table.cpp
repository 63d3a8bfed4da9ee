#include "study/factor_table.h"

#include <algorithm>
#include <array>

namespace korvant::study {

// The running total is stored, and so rounded to single precision, after
// every addition, as the ranking does.
float FactorTotal(const float* ratings, int horses, int factor) {
  float total = 0;
  for (int i = 0; i < horses; ++i)
    total = static_cast<float>(double{total} + ratings[std::size_t(i) * kFactorCount + factor]);
  return total;
}

void ShareOut(const float* ratings, int horses, float* shares) {
  constexpr int kMostHorses = race::kRows;
  std::array<float, kMostHorses * kFactorCount> typed{};
  std::copy_n(ratings, std::size_t(horses) * kFactorCount, typed.begin());
  for (int j = 0; j < kFactorCount; ++j) {
    const float total = FactorTotal(typed.data(), horses, j);
    for (int i = 0; i < horses; ++i) {
      const std::size_t at = std::size_t(i) * kFactorCount + j;
      shares[at] = total == 0 ? 0.0f : static_cast<float>(double{typed[at]} / total);
    }
  }
}

}  // namespace korvant::study
