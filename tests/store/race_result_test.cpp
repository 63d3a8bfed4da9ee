// What is known of how a race was run: kept with the race, read back as
// saved, and a later change of the card marks the race as edited after its
// result.
#include <gtest/gtest.h>

#include <functional>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

class KeptResultTest : public ::testing::Test {
 protected:
  // A race whose result is recorded as the commands record it: loaded,
  // changed, saved over itself.
  SavedRace WithResult() {
    SavedRace race = testing::FullRace();
    store->Insert(race);
    race.run = race::RunInOrder({4, 1, 13}, 12.6);
    race.run.SetScratched(2, true);
    race.run.SetScratched(7, true);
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
  EXPECT_EQ(race::FinishingOrder(loaded->run), (std::vector<int>{4, 1, 13}));
  EXPECT_EQ(loaded->run, saved.run);
  EXPECT_EQ(loaded->run.Payoff(4), 12.6);
  EXPECT_FALSE(loaded->editedAfterResult);

  SavedRace cleared = *loaded;
  cleared.run = race::RaceRun{};
  ASSERT_EQ(store->Update(cleared), SaveOutcome::kSaved);
  EXPECT_EQ(store->Load(saved.id)->run, race::RaceRun{});
}

// A dead heat: the places shared, a payoff for each winner, or for some.
TEST_F(KeptResultTest, DeadHeatIsReadBackWithEachWinnersPayoff) {
  struct Heat {
    std::vector<int> places;  // rows 1, 2, ...
    std::vector<std::optional<double>> payoffs;
  } const heats[] = {
      {{1, 3, 1}, {4.2, {}, 3.8}}, {{1, 3, 1}, {{}, {}, 3.8}}, {{4, 1, 1, 1}, {{}, 5.0, 2.5, 9.1}},
      {{1, 1}, {{}, {}}},          {{2, 2, 1}, {{}, {}, 2.2}},
  };
  for (const Heat& heat : heats) {
    SavedRace race = testing::FullRace();
    for (size_t k = 0; k < heat.places.size(); ++k) {
      race.run.SetPlace(int(k + 1), heat.places[k]);
      race.run.SetPayoff(int(k + 1), heat.payoffs[k]);
    }
    store->Insert(race);
    EXPECT_EQ(store->Load(race.id)->run, race.run) << race.id;
  }
}

// The final odds as typed and the entry marks, beside a result or alone.
TEST_F(KeptResultTest, OddsAndEntriesAreReadBackAsTyped) {
  SavedRace race = testing::FullRace();
  race.run.SetOdds(1, race::RecordedOdds{"7-3", 7.0 / 3});
  race.run.SetOdds(2, race::RecordedOdds{"even", 1});
  race.run.SetOdds(13, race::RecordedOdds{"2.3333", 2.3333});
  race.run.SetEntry(1, "1");
  race.run.SetEntry(13, "1");
  race.run.SetEntry(5, "2X");
  store->Insert(race);
  const auto loaded = store->Load(race.id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->run, race.run);
  EXPECT_EQ(loaded->run.Odds(1)->text, "7-3");
  EXPECT_FALSE(loaded->run.Odds(3).has_value());
  EXPECT_EQ(loaded->run.Entry(13), "1");
  EXPECT_EQ(loaded->run.Entry(12), "");
  EXPECT_FALSE(loaded->run.HasPlaces());

  // A result recorded later leaves them as they were.
  SavedRace finished = *loaded;
  finished.run.SetPlace(2, 1);
  ASSERT_EQ(store->Update(finished), SaveOutcome::kSaved);
  EXPECT_EQ(store->Load(race.id)->run, finished.run);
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
       r.run = race::RunInOrder({1, 4}, 3.2);
     },
     false},
    {"a scratch taken back", [](SavedRace& r) { r.run.SetScratched(7, false); }, false},
    // The final odds and the entries are known only at the off: recording
    // them after the result is no change of the card.
    {"the final odds",
     [](SavedRace& r) {
       r.run.SetOdds(4, race::RecordedOdds{"7-3", 7.0 / 3});
     },
     false},
    {"an entry", [](SavedRace& r) { r.run.SetEntry(1, "1"); }, false},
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
    again.run.ClearResult();
    ASSERT_EQ(store->Update(again), SaveOutcome::kSaved) << save.what;
    EXPECT_EQ(store->Load(race.id)->editedAfterResult, save.edited) << save.what;
  }
}

TEST_F(KeptResultTest, ChangedCardWithoutAResultIsNoMark) {
  SavedRace race = testing::FullRace();
  race.run.SetScratched(3, true);
  store->Insert(race);
  race.card.Ratings[1][1] = 50;
  race.card.TrackName = "Del Mar";
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_FALSE(store->Load(race.id)->editedAfterResult);

  // The first result and a new card in one save: the card came before it.
  race.run = race::RunInOrder({2}, {});
  race.card.Ratings[1][1] = 51;
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_FALSE(store->Load(race.id)->editedAfterResult);
}

struct RefusedResult {
  const char* what;
  std::function<void(race::RaceRun&)> change;
};

const RefusedResult kRefusedResults[] = {
    {"second place after a dead heat", [](race::RaceRun& r) { r.SetPlace(5, 1); }},
    {"a place past the form", [](race::RaceRun& r) { r.SetPlace(5, 14); }},
    {"a payoff of 0", [](race::RaceRun& r) { r.SetPayoff(1, 0); }},
    {"a negative payoff", [](race::RaceRun& r) { r.SetPayoff(1, -2); }},
    {"a payoff past all numbers", [](race::RaceRun& r) { r.SetPayoff(1, 1.0 / 0.0); }},
    {"a payoff without a winner", [](race::RaceRun& r) { r.SetPlace(1, 0); }},
    {"a payoff beside a second place", [](race::RaceRun& r) { r.SetPayoff(2, 3.0); }},
    {"odds the rule refuses",
     [](race::RaceRun& r) {
       r.SetOdds(3, race::RecordedOdds{"5:2", 2.5});
     }},
    {"odds not their text's value",
     [](race::RaceRun& r) {
       r.SetOdds(3, race::RecordedOdds{"5-2", 2.4});
     }},
    {"an entry mark of a blank", [](race::RaceRun& r) { r.SetEntry(3, "1 "); }},
    {"an entry mark in lower case", [](race::RaceRun& r) { r.SetEntry(3, "1a"); }},
};

TEST_F(KeptResultTest, ResultTheStoreCouldNotReadBackIsNotSaved) {
  for (const RefusedResult& refused : kRefusedResults) {
    SavedRace race = testing::FullRace();
    race.run = race::RunInOrder({1, 2}, 4.0);
    refused.change(race.run);
    EXPECT_THROW(store->Insert(race), StoreError) << refused.what;
  }
  EXPECT_FALSE(store->Last());
}

}  // namespace
}  // namespace korvant::store
