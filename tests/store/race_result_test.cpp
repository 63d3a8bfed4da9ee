// What is known of how a race was run: kept with the race, read back as
// saved, and a later change of the card marks the race as edited after its
// result.
#include "store/race_result.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

struct OrderCase {
  std::vector<int> placeOfRow;  // rows 1, 2, ...: their places, 0 unknown
  std::vector<int> order;
  bool hasResult;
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
};

TEST(FinishingOrder, RunsFromTheWinnerToTheFirstUnknownPlace) {
  for (const OrderCase& c : kOrders) {
    SavedResult result;
    for (size_t k = 0; k < c.placeOfRow.size(); ++k)
      result.place[k + 1] = static_cast<std::uint8_t>(c.placeOfRow[k]);
    EXPECT_EQ(FinishingOrder(result), c.order) << "case " << &c - kOrders;
    EXPECT_EQ(HasResult(result), c.hasResult) << "case " << &c - kOrders;
    EXPECT_EQ(FinishingOrder(ResultInOrder(c.order, {})), c.order) << "case " << &c - kOrders;
  }
}

class KeptResultTest : public ::testing::Test {
 protected:
  // A race whose result is recorded as the commands record it: loaded,
  // changed, saved over itself.
  SavedRace WithResult() {
    SavedRace race = testing::FullRace();
    store->Insert(race);
    race.result = ResultInOrder({4, 1, 13}, 12.6);
    race.scratched.set(2).set(7);
    EXPECT_EQ(store->Update(race), SaveOutcome::kSaved);
    return race;
  }
  testing::TempFolder folder;
  std::unique_ptr<RaceStore> store = testing::OpenStore(folder.File("races.sqlite3"));
};

TEST_F(KeptResultTest, IsReadBackAsSaved) {
  const SavedRace saved = WithResult();
  const auto loaded = store->Load(saved.id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(FinishingOrder(loaded->result), (std::vector<int>{4, 1, 13}));
  EXPECT_EQ(loaded->result, saved.result);
  EXPECT_EQ(loaded->result.winPayoff, 12.6);
  EXPECT_EQ(loaded->scratched, saved.scratched);
  EXPECT_FALSE(loaded->editedAfterResult);

  SavedRace cleared = *loaded;
  cleared.result = {};
  cleared.scratched.reset();
  ASSERT_EQ(store->Update(cleared), SaveOutcome::kSaved);
  EXPECT_FALSE(HasResult(store->Load(saved.id)->result));
  EXPECT_TRUE(store->Load(saved.id)->scratched.none());
}

struct LaterSave {
  const char* what;
  std::function<void(SavedRace&)> change;
  bool edited;
};

const LaterSave kLaterSaves[] = {
    {"nothing changed", [](SavedRace&) {}, false},
    {"a rating", [](SavedRace& r) { r.card.Ratings[3][5] += 1; }, true},
    {"the last horse's last rating", [](SavedRace& r) { r.card.Ratings[13][8] = -1; }, true},
    {"a name", [](SavedRace& r) { r.card.HorseNames[13] = "Late Entry"; }, true},
    {"the horse count", [](SavedRace& r) { r.card.HorseCount = 12; }, true},
    {"the date", [](SavedRace& r) { r.card.RaceDate = "06/15/91"; }, true},
    {"the track", [](SavedRace& r) { r.card.TrackName = "Del Mar"; }, true},
    {"the race number", [](SavedRace& r) { r.card.RaceNumber = "08"; }, true},
    {"the result again",
     [](SavedRace& r) {
       r.result = ResultInOrder({1, 4}, 3.2);
     },
     false},
    {"a scratch taken back", [](SavedRace& r) { r.scratched.reset(7); }, false},
    {"the ranking shown", [](SavedRace& r) { r.ranking = testing::SampleRanking(); }, false},
    {"the state", [](SavedRace& r) { r.state = RaceState::kRanked; }, false},
};

TEST_F(KeptResultTest, ChangedCardMarksTheRaceForGood) {
  for (const LaterSave& save : kLaterSaves) {
    SavedRace race = WithResult();
    save.change(race);
    ASSERT_EQ(store->Update(race), SaveOutcome::kSaved) << save.what;
    EXPECT_EQ(race.editedAfterResult, save.edited) << save.what;
    EXPECT_EQ(store->Load(race.id)->editedAfterResult, save.edited) << save.what;

    // Neither putting the value back nor taking the result away clears it.
    SavedRace again = *store->Load(race.id);
    again.card = testing::FullRace().card;
    again.result = {};
    ASSERT_EQ(store->Update(again), SaveOutcome::kSaved) << save.what;
    EXPECT_EQ(store->Load(race.id)->editedAfterResult, save.edited) << save.what;
  }
}

TEST_F(KeptResultTest, ChangedCardWithoutAResultIsNoMark) {
  SavedRace race = testing::FullRace();
  race.scratched.set(3);
  store->Insert(race);
  race.card.Ratings[1][1] = 50;
  race.card.TrackName = "Del Mar";
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_FALSE(store->Load(race.id)->editedAfterResult);

  // The first result and a new card in one save: the card came before it.
  race.result = ResultInOrder({2}, {});
  race.card.Ratings[1][1] = 51;
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_FALSE(store->Load(race.id)->editedAfterResult);
}

struct RefusedResult {
  const char* what;
  std::function<void(SavedResult&)> change;
};

const RefusedResult kRefusedResults[] = {
    {"two winners", [](SavedResult& r) { r.place[5] = 1; }},
    {"a place past the form", [](SavedResult& r) { r.place[5] = 14; }},
    {"a payoff of 0", [](SavedResult& r) { r.winPayoff = 0; }},
    {"a negative payoff", [](SavedResult& r) { r.winPayoff = -2; }},
    {"a payoff past all numbers", [](SavedResult& r) { r.winPayoff = 1.0 / 0.0; }},
    {"a payoff without a winner", [](SavedResult& r) { r.place[1] = 0; }},
};

TEST_F(KeptResultTest, ResultTheStoreCouldNotReadBackIsNotSaved) {
  for (const RefusedResult& refused : kRefusedResults) {
    SavedRace race = testing::FullRace();
    race.result = ResultInOrder({1, 2}, 4.0);
    refused.change(race.result);
    EXPECT_THROW(store->Insert(race), StoreError) << refused.what;
  }
  EXPECT_FALSE(store->Last());
}

}  // namespace
}  // namespace korvant::store
