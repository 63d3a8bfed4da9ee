// Saving and reading races through a real store file.
#include <gtest/gtest.h>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

using testing::FullRace;
using testing::OpenStore;
using testing::TempFolder;

// Saves, changes, deletes and lists races in a store file in a temporary folder, then checks what
// reading gives back. Each test gets its own folder, clock and open store, and time moves only
// when a test changes clock.now, so save times and the newest-first order are exact. SaveAt puts
// in races at chosen minutes and ListedIds reads back their order, which the tests of ordering
// compare with one worked out by hand.
class RaceStoreTest : public ::testing::Test {
 protected:
  // The order of these members matters: path is built from folder, and store from path and clock.
  // Destruction runs the other way, so the store is closed before its folder goes.
  TempFolder folder;
  testing::ManualClock clock;
  std::string path = folder.File("races.sqlite3");
  std::unique_ptr<RaceStore> store = OpenStore(path, RaceStore::Mode::kCreate, clock.Clock());
};

// Uses EXPECT throughout, so one run reports every field that differs. Names and ratings are
// compared as whole arrays, not just up to HorseCount.
void ExpectSameCard(const race::RaceCard& a, const race::RaceCard& b) {
  EXPECT_EQ(a.RaceDate, b.RaceDate);
  EXPECT_EQ(a.TrackName, b.TrackName);
  EXPECT_EQ(a.RaceNumber, b.RaceNumber);
  EXPECT_EQ(a.HorseCount, b.HorseCount);
  EXPECT_EQ(a.HorseNames, b.HorseNames);
  EXPECT_EQ(a.Ratings, b.Ratings);
}

TEST_F(RaceStoreTest, FullRaceComesBackAsSaved) {
  SavedRace race = FullRace();
  race.state = RaceState::kRanked;
  race.ranking = testing::SampleRanking();
  store->Insert(race);
  // Insert fills in the ID, revision and save times of the race passed to it, which is why race
  // can serve below as the expected value.
  ASSERT_GT(race.id, 0);
  EXPECT_EQ(race.revision, 1);
  EXPECT_EQ(race.firstSaved, "2026-12-23 18:00:00");

  // Read back through a second handle, so nothing comes from memory.
  const auto loaded = OpenStore(path)->Load(race.id);
  ASSERT_TRUE(loaded);
  ExpectSameCard(loaded->card, race.card);
  EXPECT_EQ(loaded->state, RaceState::kRanked);
  EXPECT_EQ(loaded->firstSaved, race.firstSaved);
  EXPECT_EQ(loaded->lastSaved, race.lastSaved);
  EXPECT_EQ(loaded->programVersion, KORVANT_VERSION);
  ASSERT_TRUE(loaded->ranking);
  EXPECT_EQ(loaded->ranking->scores, race.ranking->scores);
  EXPECT_EQ(loaded->ranking->order, race.ranking->order);
  EXPECT_EQ(loaded->ranking->weights, race.ranking->weights);
}

TEST_F(RaceStoreTest, TypingRaceKeepsNoRanking) {
  SavedRace race = FullRace();
  store->Insert(race);
  const auto loaded = store->Load(race.id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->state, RaceState::kTyping);
  EXPECT_FALSE(loaded->ranking);
}

TEST_F(RaceStoreTest, UpdateRaisesRevisionAndKeepsFirstSaveTime) {
  SavedRace race = FullRace();
  store->Insert(race);
  clock.now += std::chrono::minutes(5);
  race.card.TrackName = "Del Mar";
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_EQ(race.revision, 2);
  const auto loaded = store->Load(race.id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->card.TrackName, "Del Mar");
  EXPECT_EQ(loaded->revision, 2);
  EXPECT_EQ(loaded->firstSaved, "2026-12-23 18:00:00");
  EXPECT_EQ(loaded->lastSaved, "2026-12-23 18:05:00");
}

TEST_F(RaceStoreTest, StaleRevisionIsAConflictAndChangesNothing) {
  SavedRace first = FullRace();
  store->Insert(first);
  // Both copies now hold revision 1. Saving second raises the stored revision to 2, so first is
  // out of date when its turn comes.
  SavedRace second = *store->Load(first.id);
  second.card.TrackName = "Hollywood Park";
  ASSERT_EQ(store->Update(second), SaveOutcome::kSaved);

  first.card.TrackName = "Aqueduct";
  EXPECT_EQ(store->Update(first), SaveOutcome::kConflict);
  // A refused update leaves the caller's revision alone; were it raised, a second try could pass
  // as current and overwrite the other change.
  EXPECT_EQ(first.revision, 1);
  EXPECT_EQ(store->Load(first.id)->card.TrackName, "Hollywood Park");
}

TEST_F(RaceStoreTest, UpdateOfADeletedRaceIsAConflict) {
  SavedRace race = FullRace();
  store->Insert(race);
  ASSERT_TRUE(store->Delete(race.id));
  // A missing row counts as a conflict, just as a stale revision does, and the update must not
  // bring the race back.
  EXPECT_EQ(store->Update(race), SaveOutcome::kConflict);
  EXPECT_FALSE(store->Load(race.id));
}

TEST_F(RaceStoreTest, IdsAreNeverReusedAfterDelete) {
  SavedRace a = FullRace(), b = FullRace();
  store->Insert(a);
  store->Insert(b);
  // With both races gone and the store closed, no row is left to count from. An ID taken as the
  // highest present plus one would start over at 1, so the last ID used has to survive in the
  // file.
  ASSERT_TRUE(store->Delete(b.id));
  ASSERT_TRUE(store->Delete(a.id));
  store.reset();
  SavedRace c = FullRace();
  OpenStore(path)->Insert(c);
  EXPECT_GT(c.id, b.id);
}

TEST_F(RaceStoreTest, DeleteOfUnknownIdSaysSo) {
  EXPECT_FALSE(store->Delete(99));
  EXPECT_FALSE(store->Load(99));
}

// Saves at the given minutes past the clock's start, one race each; the
// store's IDs in save order.
std::vector<RaceId> SaveAt(RaceStore& store, testing::ManualClock& clock,
                           const std::vector<int>& minutes) {
  // Minutes count from this start, not from the save before, so {3, 1, 3} makes the clock step
  // back for the second race.
  const auto start = clock.now;
  std::vector<RaceId> ids;
  for (int minute : minutes) {
    clock.now = start + std::chrono::minutes(minute);
    SavedRace race = FullRace();
    // Numbers the races "1", "2" and so on in save order, which gives each a key of its own for
    // FindByKey.
    race.card.RaceNumber = std::to_string(ids.size() + 1);
    store.Insert(race);
    ids.push_back(race.id);
  }
  // Puts the clock back, so a caller that then adds 9 minutes lands on minute 9 whatever the list
  // held.
  clock.now = start;
  return ids;
}

std::vector<RaceId> ListedIds(RaceStore& store, size_t limit) {
  std::vector<RaceId> ids;
  store.ForEachSummary(limit, [&](const RaceSummary& s) { ids.push_back(s.id); });
  return ids;
}

TEST_F(RaceStoreTest, LastIsTheLatestSaveAndTheHigherIdOnATie) {
  EXPECT_FALSE(store->Last());
  const auto ids = SaveAt(*store, clock, {5, 5, 1});
  EXPECT_EQ(store->Last(), ids[1]);  // ids[0] and ids[1] tie at minute 5

  // A later save of the oldest race makes it the last.
  SavedRace oldest = *store->Load(ids[2]);
  clock.now += std::chrono::minutes(9);
  ASSERT_EQ(store->Update(oldest), SaveOutcome::kSaved);
  EXPECT_EQ(store->Last(), ids[2]);
}

TEST_F(RaceStoreTest, ListIsNewestFirstWithinTheLimit) {
  const auto ids = SaveAt(*store, clock, {3, 1, 3, 2, 7});
  // Minute 7 comes first, then the two saves at minute 3 with the higher ID ahead, then minutes 2
  // and 1.
  const std::vector<RaceId> newestFirst{ids[4], ids[2], ids[0], ids[3], ids[1]};
  // A limit of 0 means no limit; one above the number of races, as 9 is here, also gives them all.
  EXPECT_EQ(ListedIds(*store, 0), newestFirst);
  EXPECT_EQ(ListedIds(*store, 2), (std::vector<RaceId>{ids[4], ids[2]}));
  EXPECT_EQ(ListedIds(*store, 9), newestFirst);
}

TEST_F(RaceStoreTest, SummaryNamesTheBestHorseAndTheRunnerUpsScore) {
  SavedRace race = FullRace();
  race.state = RaceState::kRanked;
  race.ranking = testing::SampleRanking();
  // Row 4 wins and row 2 is runner-up. Names are indexed by row from 1 but scores from 0, so the
  // runner-up's score is scores[1].
  race.ranking->order = {4, 2, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  store->Insert(race);
  SavedRace typing = FullRace();
  store->Insert(typing);

  std::vector<RaceSummary> summaries;
  store->ForEachSummary(0, [&](const RaceSummary& s) { summaries.push_back(s); });
  ASSERT_EQ(summaries.size(), 2u);
  const RaceSummary& ranked = summaries[1];  // same second: the higher ID first
  EXPECT_EQ(ranked.id, race.id);
  EXPECT_EQ(ranked.state, RaceState::kRanked);
  EXPECT_EQ(ranked.bestHorse, race.card.HorseNames[4]);
  EXPECT_EQ(ranked.runnerUpScore, race.ranking->scores[1]);
  EXPECT_EQ(ranked.date, "06/14/91");
  EXPECT_EQ(ranked.track, "Santa Anita Park");
  EXPECT_EQ(ranked.raceNumber, "07");
  EXPECT_EQ(ranked.horseCount, 13);
  EXPECT_EQ(summaries[0].state, RaceState::kTyping);
  EXPECT_EQ(summaries[0].bestHorse, "");
  EXPECT_FALSE(summaries[0].runnerUpScore);
}

// The picker's listing: the lines of the listing, in its order, each with
// the names of the form's 13 rows.
TEST_F(RaceStoreTest, NamedSummariesAreTheListingWithTheHorsesNames) {
  const auto ids = SaveAt(*store, clock, {3, 1, 3});
  SavedRace won = *store->Load(ids[1]);
  // Only three horses count now, yet all 13 names are still expected below: the named listing goes
  // by the form's rows, not by HorseCount.
  won.card.HorseCount = 3;
  won.card.HorseNames[12] = "";  // a row left blank keeps its place
  won.run.SetPlace(2, 1);
  clock.now += std::chrono::minutes(4);  // after every other save
  ASSERT_EQ(store->Update(won), SaveOutcome::kSaved);

  std::vector<RaceSummary> listed, named;
  store->ForEachSummary(0, [&](const RaceSummary& s) { listed.push_back(s); });
  store->ForEachNamedSummary([&](const RaceSummary& s) { named.push_back(s); });
  ASSERT_EQ(named.size(), 3u);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(named[0].id, ids[1]);  // saved last
  for (std::size_t k = 0; k < named.size(); ++k) {
    EXPECT_EQ(named[k].id, listed[k].id);
    EXPECT_EQ(named[k].track, listed[k].track);
    EXPECT_EQ(named[k].raceNumber, listed[k].raceNumber);
    EXPECT_EQ(named[k].state, listed[k].state);
    EXPECT_EQ(named[k].winner, listed[k].winner);
    EXPECT_TRUE(listed[k].horseNames.empty());
    const SavedRace race = *store->Load(named[k].id);
    ASSERT_EQ(named[k].horseNames.size(), static_cast<std::size_t>(race::kFormHorses));
    for (int row = 1; row <= race::kFormHorses; ++row)
      EXPECT_EQ(named[k].horseNames[row - 1], race.card.HorseNames[row]) << row;
  }
  EXPECT_EQ(named[0].winner, won.card.HorseNames[2]);
  EXPECT_EQ(named[0].horseNames[11], "");
}

// The form lets one race be saved twice: every match comes back, newest first.
TEST_F(RaceStoreTest, FindByKeyGivesEveryMatchNewestFirst) {
  const auto ids = SaveAt(*store, clock, {1, 2});
  SavedRace twin = *store->Load(ids[0]);
  // The copy still carries the ID of the race it was loaded from. Cleared, it goes in as a race of
  // its own, and Insert sets twin.id anew.
  twin.id = 0;
  clock.now += std::chrono::minutes(4);
  store->Insert(twin);
  using Ids = std::vector<RaceId>;
  EXPECT_EQ(store->FindByKey("06/14/91", "Santa Anita Park", "1"), (Ids{twin.id, ids[0]}));
  EXPECT_EQ(store->FindByKey("06/14/91", "Santa Anita Park", "2"), Ids{ids[1]});
  // The track must match in full; the start of its name finds nothing.
  EXPECT_EQ(store->FindByKey("06/14/91", "Santa Anita", "1"), Ids{});
  // A race number counts by its value: a spreadsheet turns 01 into 1.
  for (const char* number : {"01", " 1"}) {
    EXPECT_EQ(store->FindByKey("06/14/91", "Santa Anita Park", number), (Ids{twin.id, ids[0]}))
        << number;
  }
  // Reading by value stops at leading zeros and blanks: a sign makes it no match for 1.
  EXPECT_EQ(store->FindByKey("06/14/91", "Santa Anita Park", "+1"), Ids{});
}

TEST_F(RaceStoreTest, ForEachRaceWalksInIdOrder) {
  // The save times run against the IDs on purpose: a walk from newest to oldest would give ids[0],
  // ids[2], ids[1].
  const auto ids = SaveAt(*store, clock, {9, 1, 5});
  std::vector<RaceId> walked;
  store->ForEachRace([&](const SavedRace& race) {
    walked.push_back(race.id);
    EXPECT_EQ(race.card.HorseNames, FullRace().card.HorseNames);
  });
  EXPECT_EQ(walked, ids);
}

}  // namespace
}  // namespace korvant::store
