// Saving and reading races through a real store file.
#include <gtest/gtest.h>

#include "store/store_fixture.h"

namespace korvant::store {
namespace {

using testing::FullRace;
using testing::OpenStore;
using testing::TempFolder;

class RaceStoreTest : public ::testing::Test {
 protected:
  TempFolder folder;
  testing::ManualClock clock;
  std::string path = folder.File("races.sqlite3");
  std::unique_ptr<RaceStore> store = OpenStore(path, RaceStore::Mode::kCreate, clock.Clock());
};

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
  SavedRace second = *store->Load(first.id);
  second.card.TrackName = "Hollywood Park";
  ASSERT_EQ(store->Update(second), SaveOutcome::kSaved);

  first.card.TrackName = "Aqueduct";
  EXPECT_EQ(store->Update(first), SaveOutcome::kConflict);
  EXPECT_EQ(first.revision, 1);
  EXPECT_EQ(store->Load(first.id)->card.TrackName, "Hollywood Park");
}

TEST_F(RaceStoreTest, UpdateOfADeletedRaceIsAConflict) {
  SavedRace race = FullRace();
  store->Insert(race);
  ASSERT_TRUE(store->Delete(race.id));
  EXPECT_EQ(store->Update(race), SaveOutcome::kConflict);
  EXPECT_FALSE(store->Load(race.id));
}

TEST_F(RaceStoreTest, IdsAreNeverReusedAfterDelete) {
  SavedRace a = FullRace(), b = FullRace();
  store->Insert(a);
  store->Insert(b);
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

}  // namespace
}  // namespace korvant::store
