// How a race was run, by horse row: the finishing order the places make.
#include "race/race_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace korvant::race {
namespace {

struct OrderCase {
  std::vector<int> placeOfRow;  // rows 1, 2, ...: their places, 0 unknown
  std::vector<int> order;
  bool hasResult;
  int misplaced = 0;  // the first place held against the dead-heat rule
};

const OrderCase kOrders[] = {
    {{}, {}, false},
    {{0, 1}, {2}, true},
    {{2, 1, 3}, {2, 1, 3}, true},
    {{3, 0, 1}, {3}, true},  // place 2 unknown: place 3 does not follow on
    {{0, 2, 3}, {}, true},   // the winner unknown, the next two known
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {13}, true},
    {{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
     {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
     true},
    // Dead heats: horses sharing a place stand in row order, and the next
    // place counts them all.
    {{1, 3, 1}, {1, 3, 2}, true},
    {{4, 1, 1, 1}, {2, 3, 4, 1}, true},
    {{1, 2, 2, 4}, {1, 2, 3, 4}, true},
    {{2, 1, 2, 3}, {2, 1, 3}, true, 3},  // 3 after two horses at 2 is no finish
    {{1, 1, 2}, {1, 2}, true, 2},
    {{1, 1, 1, 3}, {1, 2, 3}, true, 3},
};

TEST(FinishingOrder, RunsFromTheWinnerToTheFirstUnknownPlace) {
  for (const OrderCase& c : kOrders) {
    RaceRun run;
    for (size_t k = 0; k < c.placeOfRow.size(); ++k) run.SetPlace(int(k + 1), c.placeOfRow[k]);
    EXPECT_EQ(FinishingOrder(run), c.order) << "case " << &c - kOrders;
    EXPECT_EQ(run.HasPlaces(), c.hasResult) << "case " << &c - kOrders;
    EXPECT_EQ(MisplacedPlace(run), c.misplaced) << "case " << &c - kOrders;
    EXPECT_EQ(Winners(run).size(), size_t(std::count(c.placeOfRow.begin(), c.placeOfRow.end(), 1)));
    EXPECT_EQ(FinishingOrder(RunInOrder(c.order)), c.order) << "case " << &c - kOrders;
  }
}

TEST(RaceRun, KeepsOddsAndEntriesByRowThroughANewResult) {
  RaceRun run = RunInOrder({3, 1}, 6.4);
  EXPECT_FALSE(run.HasOdds());
  EXPECT_FALSE(run.HasEntries());
  run.SetOdds(3, RecordedOdds{"5-2", 2.5});
  run.SetOdds(13, RecordedOdds{"99", 99});
  run.SetEntry(1, "1A");
  EXPECT_TRUE(run.HasOdds());
  EXPECT_TRUE(run.HasEntries());
  EXPECT_EQ(run.Odds(3), (RecordedOdds{"5-2", 2.5}));
  EXPECT_FALSE(run.Odds(1).has_value());
  EXPECT_EQ(run.Entry(1), "1A");
  EXPECT_EQ(run.Entry(3), "");
  EXPECT_THROW(run.Odds(14), std::out_of_range);
  EXPECT_THROW(run.SetEntry(0, "1"), std::out_of_range);

  // The odds and entries are not the result: a new result keeps them.
  const RaceRun before = run;
  run.ClearResult();
  EXPECT_FALSE(run.HasPlaces());
  EXPECT_EQ(run.Odds(13), before.Odds(13));
  EXPECT_EQ(run.Entry(1), "1A");
  EXPECT_NE(run, before);
  run.SetOdds(13, std::nullopt);
  EXPECT_FALSE(run.Odds(13).has_value());
}

}  // namespace
}  // namespace korvant::race
