#include "line/tote_ladder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvant::line {
namespace {

TEST(NearestTotePrice, HandWorkedPrices) {
  struct Case {
    double odds;
    const char* price;
  };
  const Case cases[] = {
      {2.5, "5-2"},   {2.7, "5-2"},   // 3.7 below the midpoint sqrt(3.5 * 4) = 3.742
      {2.75, "3-1"},  {0.01, "1-5"},  // below the ladder
      {0.2, "1-5"},   {1, "1-1"},    {11.5, "12-1"},  // sqrt(13 * 16) = 14.4: 13.5 is nearer 12-1
      {13.5, "15-1"}, {75, "99-1"},                   // sqrt(51 * 100) = 71.4
      {500, "99-1"},  {0.45, "1-2"},                  // sqrt(1.4 * 1.5) = 1.449
  };
  for (const Case& c : cases) EXPECT_EQ(NearestTotePrice(c.odds).Text(), c.price) << c.odds;
}

// At every midpoint in ln(o + 1) between two neighbours the lower price is
// shown; just above it, the higher.
TEST(NearestTotePrice, TiesGoToTheLowerPrice) {
  for (std::size_t k = 0; k + 1 < kToteLadder.size(); ++k) {
    const double midpoint =
        std::sqrt((kToteLadder[k].Odds() + 1) * (kToteLadder[k + 1].Odds() + 1)) - 1;
    EXPECT_EQ(NearestTotePrice(midpoint).Text(), kToteLadder[k].Text()) << midpoint;
    EXPECT_EQ(NearestTotePrice((midpoint + 1) * (1 + 1e-9) - 1).Text(), kToteLadder[k + 1].Text())
        << midpoint;
    EXPECT_EQ(NearestTotePrice(kToteLadder[k].Odds()).Text(), kToteLadder[k].Text());
  }
}

}  // namespace
}  // namespace korvant::line
