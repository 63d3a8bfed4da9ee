#include "card/seen_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace korvant::card {
namespace {

// Enough keys to fill several blocks, so that a key is found wherever it
// was settled: in the recent ones, a full block or the last one.
TEST(SeenKeys, FindsEveryKeyAgainAndNoNewOne) {
  SeenKeys seen;
  constexpr int kKeys = 30000;
  for (int k = 0; k < kKeys; ++k) ASSERT_TRUE(seen.Insert("race " + std::to_string(k))) << k;
  for (int k = 0; k < kKeys; k += 7) EXPECT_FALSE(seen.Insert("race " + std::to_string(k))) << k;
  for (int k = kKeys; k < kKeys + 1000; ++k) EXPECT_TRUE(seen.Insert("race " + std::to_string(k)));
  EXPECT_FALSE(seen.Insert("race " + std::to_string(kKeys + 999)));
}

}  // namespace
}  // namespace korvant::card
