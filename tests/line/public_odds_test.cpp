// The public's probabilities and the implied takeout, worked by hand.
#include "line/public_odds.h"

#include <gtest/gtest.h>

namespace korvant::line {
namespace {

constexpr double kClose = 1e-12;

TEST(PublicOdds, NormalisesTheSharesOfEveryInterest) {
  // Shares 1/2, 1/3, 1/4 add to 13/12: pi is 6/13, 4/13, 3/13 and the
  // takeout 1 - 12/13.
  const PublicLine line = PublicOdds({{1, 1.0, ""}, {2, 2.0, ""}, {3, 3.0, ""}});
  ASSERT_TRUE(line.Good());
  ASSERT_EQ(line.probabilities.size(), 3u);
  EXPECT_NEAR(line.probabilities[0], 6.0 / 13, kClose);
  EXPECT_NEAR(line.probabilities[1], 4.0 / 13, kClose);
  EXPECT_NEAR(line.probabilities[2], 3.0 / 13, kClose);
  EXPECT_NEAR(line.takeout, 1.0 / 13, kClose);
  EXPECT_TRUE(TakeoutPlausible(line.takeout));
}

TEST(PublicOdds, ACoupledEntryIsOneInterestAtOnePrice) {
  // Rows 1 and 4 run as entry 1 at even money, the price recorded on one or
  // both: the same 6/13, 4/13, 3/13 as three horses alone, where counting the
  // entry's horses apart would give four shares adding to 19/12.
  for (const std::optional<double> second : {std::optional<double>(1.0), std::optional<double>()}) {
    const PublicLine line =
        PublicOdds({{1, 1.0, "1"}, {2, 2.0, ""}, {3, 3.0, "2"}, {4, second, "1"}});
    ASSERT_TRUE(line.Good());
    ASSERT_EQ(line.interests.size(), 3u);
    EXPECT_EQ(line.interests[0].rows, (std::vector<int>{1, 4}));
    EXPECT_EQ(line.interests[2].rows, (std::vector<int>{3}));
    EXPECT_NEAR(line.probabilities[0], 6.0 / 13, kClose);
    EXPECT_NEAR(line.probabilities[1], 4.0 / 13, kClose);
    EXPECT_NEAR(line.probabilities[2], 3.0 / 13, kClose);
    EXPECT_NEAR(line.takeout, 1.0 / 13, kClose);
  }
}

TEST(RunnersOf, TakesTheRecordedValuesOfTheRowsThatRun) {
  race::RaceRun run;
  run.SetOdds(2, race::RecordedOdds{"5-2", 2.5});
  run.SetOdds(5, race::RecordedOdds{"even", 1});
  run.SetEntry(5, "1");
  const std::vector<Runner> runners = RunnersOf(run, {5, 2, 7});
  ASSERT_EQ(runners.size(), 3u);
  EXPECT_EQ(runners[0].row, 5);
  EXPECT_EQ(runners[0].odds, 1.0);
  EXPECT_EQ(runners[0].entry, "1");
  EXPECT_EQ(runners[1].odds, 2.5);
  EXPECT_EQ(runners[1].entry, "");
  EXPECT_EQ(runners[2].row, 7);
  EXPECT_FALSE(runners[2].odds.has_value());
}

TEST(PublicOdds, OnlyWhenEveryRunningInterestHasOneOdds) {
  struct Case {
    std::vector<Runner> runners;
    PublicVerdict verdict;
    int row;
  };
  for (const Case& c : {
           Case{{}, PublicVerdict::kNoRunners, 0},
           Case{{{1, 1.0, ""}, {2, {}, ""}, {3, 3.0, ""}}, PublicVerdict::kOddsMissing, 2},
           // An entry with no price on any of its horses.
           Case{{{1, 1.0, ""}, {3, {}, "A"}, {5, {}, "A"}}, PublicVerdict::kOddsMissing, 3},
           // The tote sells an entry at one price.
           Case{{{1, 2.0, "1"}, {2, 3.0, ""}, {6, 2.5, "1"}}, PublicVerdict::kEntryAtTwoPrices, 6},
       }) {
    const PublicLine line = PublicOdds(c.runners);
    EXPECT_EQ(line.verdict, c.verdict);
    EXPECT_EQ(line.row, c.row);
    EXPECT_TRUE(line.probabilities.empty());
  }
}

TEST(ImpliedTakeout, IsFlaggedOutsideFivePercentToFortyPercent) {
  struct Case {
    std::vector<double> odds;
    double takeout;
    bool plausible;
  };
  for (const Case& c : {
           Case{{1.5, 1.5, 1.5}, 1.0 / 6, true},  // shares 0.4 each: 1 - 1/1.2
           Case{{1, 1}, 0, false},                // a book with no margin
           Case{{4, 4, 4, 4}, -0.25, false},      // shares under 1: a price mistyped
           Case{{0.5, 0.5, 0.5}, 0.5, false},     // shares 2/3 each: 1 - 1/2
           Case{{1, 2, 3}, 1.0 / 13, true},       // 7.7 %
           Case{{0.25, 0.25}, 0.375, true},       // shares 0.8 each: 1 - 1/1.6
           Case{{0.1, 0.1}, 0.45, false},         // shares 1/1.1 each: 1 - 1.1/2
       }) {
    const double takeout = ImpliedTakeout(c.odds);
    EXPECT_NEAR(takeout, c.takeout, kClose);
    EXPECT_EQ(TakeoutPlausible(takeout), c.plausible) << takeout;
  }
  EXPECT_TRUE(TakeoutPlausible(kLeastTakeout));
  EXPECT_TRUE(TakeoutPlausible(kMostTakeout));
  EXPECT_FALSE(TakeoutPlausible(0.0499));
  EXPECT_FALSE(TakeoutPlausible(0.4001));
}

}  // namespace
}  // namespace korvant::line
