// Sharing values out over their total in the precision asked for: single
// precision rounds the running total after every addition and each share
// once, as the ranking does; double precision is the study's.
#include "race/normaliser.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvant::race {
namespace {

template <class Number>
std::vector<Number> SharedOut(std::vector<Number> values) {
  ShareOut<Number>(static_cast<int>(values.size()),
                   [&](int k) -> Number& { return values[static_cast<std::size_t>(k)]; });
  return values;
}

struct ShareCase {
  const char* what;
  std::vector<double> values;
  std::vector<float> singleShares;
  std::vector<double> doubleShares;
};

const ShareCase kShares[] = {
    {"thirds", {1, 1, 1}, {1.0f / 3, 1.0f / 3, 1.0f / 3}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
    // 2^24 + 1 is no float: the single running total stays at 2^24.
    {"a running total rounded at each addition",
     {16777216, 1, 1},
     {1.0f, 1.0f / 16777216, 1.0f / 16777216},
     {16777216.0 / 16777218, 1.0 / 16777218, 1.0 / 16777218}},
    {"a total of 0 shares nothing out", {2, -2, 0}, {0, 0, 0}, {0, 0, 0}},
    {"a negative total keeps the signs' meaning", {-1, -3}, {0.25f, 0.75f}, {0.25, 0.75}},
};

TEST(Normaliser, SharesOutInThePrecisionAsked) {
  for (const ShareCase& c : kShares) {
    const std::vector<float> single(c.values.begin(), c.values.end());
    EXPECT_EQ(SharedOut(single), c.singleShares) << c.what;
    EXPECT_EQ(SharedOut(c.values), c.doubleShares) << c.what;
  }
}

}  // namespace
}  // namespace korvant::race
