#pragma once
// Small order statistics for the tables.

#include <algorithm>
#include <vector>

namespace korvant::bench {

// The value at fraction q (0 to 1) of the sorted values; 0 when empty.
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

inline double Median(const std::vector<double>& values) {
  return Quantile(values, 0.5);
}

}  // namespace korvant::bench
