// Two handles on one store, as two KORVANT windows have: both races are
// kept, and a lock held past the timeout is reported as busy, not lost.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <thread>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<RaceStore> OpenWithTimeout(const std::string& path,
                                           std::chrono::milliseconds timeout) {
  return RaceStore::Open(path, RaceStore::Mode::kCreate, timeout);
}

TEST(TwoWriters, BothKeepEveryRace) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  constexpr int kSavesEach = 40;
  std::vector<RaceId> ids[2];
  auto typist = [&](int window) {
    auto store = OpenWithTimeout(path, 5000ms);
    SavedRace race = testing::FullRace();
    race.card.TrackName = window == 0 ? "Left Window" : "Right Window";
    for (int k = 0; k < kSavesEach; ++k) {
      race.id = 0;
      store->Insert(race);
      ids[window].push_back(race.id);
      race.card.Ratings[1][1] = static_cast<float>(k % 90);
      ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
    }
  };
  std::thread left(typist, 0), right(typist, 1);
  left.join();
  right.join();

  auto store = OpenWithTimeout(path, 5000ms);
  std::set<RaceId> distinct;
  for (int window = 0; window < 2; ++window) {
    for (size_t k = 0; k < ids[window].size(); ++k) {
      const auto race = store->Load(ids[window][k]);
      ASSERT_TRUE(race);
      EXPECT_EQ(race->card.TrackName, window == 0 ? "Left Window" : "Right Window");
      EXPECT_EQ(race->revision, 2);
      distinct.insert(ids[window][k]);
    }
  }
  EXPECT_EQ(distinct.size(), 2u * kSavesEach);
}

// Windows started at the same moment on a store that does not exist yet: each
// opens it and saves at once, while the others are still opening. A fault here
// shows as a window refused at once; the generous wait only keeps a slow,
// loaded machine (six windows' full syncs one after another) from counting as
// one.
TEST(TwoWriters, OpeningANewStoreAtOnceWorksForEveryWindow) {
  constexpr int kWindows = 6;
  for (int round = 0; round < 10; ++round) {
    testing::TempFolder folder;
    const std::string path = folder.File("races.sqlite3");
    std::latch start(kWindows);
    std::atomic<int> opened = 0;
    std::vector<std::string> failures(kWindows);
    std::vector<std::thread> windows;
    for (int w = 0; w < kWindows; ++w) {
      windows.emplace_back([&, w] {
        start.arrive_and_wait();
        try {
          SavedRace race = testing::FullRace();
          OpenWithTimeout(path, 15000ms)->Insert(race);
          ++opened;
        } catch (const StoreError& e) {
          failures[static_cast<size_t>(w)] = e.what();
        }
      });
    }
    for (auto& window : windows) window.join();
    std::string said;
    for (const std::string& failure : failures) said += failure.empty() ? "" : failure + "\n";
    ASSERT_EQ(opened, kWindows) << "round " << round << ":\n" << said;
  }
}

TEST(TwoWriters, LockHeldPastTheTimeoutIsBusyAndTheRetrySaves) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  auto holder = OpenWithTimeout(path, 2000ms);
  auto form = OpenWithTimeout(path, 50ms);
  SavedRace race = testing::FullRace();
  form->Insert(race);

  holder->Begin();
  race.card.TrackName = "Del Mar";
  EXPECT_EQ(form->Update(race), SaveOutcome::kBusy);
  EXPECT_EQ(race.revision, 1);
  SavedRace another = testing::FullRace();
  EXPECT_THROW(form->Insert(another), StoreBusy);
  EXPECT_EQ(another.id, 0);
  // Reading is never blocked by a writer.
  EXPECT_EQ(form->Load(race.id)->card.TrackName, "Santa Anita Park");
  holder->Commit();

  EXPECT_EQ(form->Update(race), SaveOutcome::kSaved);
  EXPECT_EQ(holder->Load(race.id)->card.TrackName, "Del Mar");
}

// Each handle keeps its statements between calls; a lookup must still let go
// of what it read, or the handle would go on seeing the store as it was then.
TEST(TwoWriters, EachSeesTheOthersSavesAfterItsOwnLookups) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  auto one = OpenWithTimeout(path, 2000ms);
  auto other = OpenWithTimeout(path, 2000ms);
  SavedRace first = testing::FullRace();
  one->Insert(first);
  ASSERT_EQ(one->FindByKey("06/14/91", "Santa Anita Park", "07"), std::vector<RaceId>{first.id});

  SavedRace moved = *other->Load(first.id);
  moved.card.TrackName = "Hollywood Park";
  ASSERT_EQ(other->Update(moved), SaveOutcome::kSaved);
  EXPECT_EQ(one->Load(first.id)->card.TrackName, "Hollywood Park");
  SavedRace second = testing::FullRace();
  second.card.RaceNumber = "9";
  other->Insert(second);
  EXPECT_EQ(one->FindByKey("06/14/91", "Santa Anita Park", "9"), std::vector<RaceId>{second.id});
  EXPECT_TRUE(one->FindByKey("06/14/91", "Santa Anita Park", "07").empty());

  // Its own stale copy is a conflict, and the fresh one saves after it.
  first.card.TrackName = "Aqueduct";
  EXPECT_EQ(one->Update(first), SaveOutcome::kConflict);
  SavedRace fresh = *one->Load(first.id);
  fresh.card.TrackName = "Del Mar";
  EXPECT_EQ(one->Update(fresh), SaveOutcome::kSaved);
  EXPECT_EQ(other->Load(first.id)->card.TrackName, "Del Mar");
}

TEST(TwoWriters, RolledBackTransactionLeavesNothing) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  auto store = OpenWithTimeout(path, 2000ms);
  store->Begin();
  SavedRace race = testing::FullRace();
  store->Insert(race);
  store->Rollback();
  EXPECT_FALSE(store->Load(race.id));

  store->Begin();
  store->Insert(race);
  store.reset();  // closed before Commit
  EXPECT_FALSE(OpenWithTimeout(path, 2000ms)->Last());
}

}  // namespace
}  // namespace korvant::store
