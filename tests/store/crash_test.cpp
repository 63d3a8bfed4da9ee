// A program killed outright (kill -9, a crash) while saving: every committed
// save is in the store, the one in progress is not there at all, and the
// store opens cleanly afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

// Runs body in a child that ends by SIGKILL, as kill -9 ends a program.
void KilledChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    try {
      body();
    } catch (...) {
      _exit(3);
    }
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

TEST(KilledWhileSaving, KeepsCommittedSavesAndNoHalfRace) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  KilledChild([&] {
    auto store = testing::OpenStore(path);
    SavedRace kept = testing::FullRace();
    store->Insert(kept);
    kept.card.TrackName = "Del Mar";
    store->Update(kept);
    store->Begin();
    SavedRace lost = testing::FullRace();
    store->Insert(lost);
    lost.card.TrackName = "Never Saved";
    store->Update(kept);  // inside the transaction that never commits
  });

  auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
  std::vector<SavedRace> races;
  store->ForEachRace([&](const SavedRace& race) { races.push_back(race); });
  ASSERT_EQ(races.size(), 1u);
  EXPECT_EQ(races[0].card.TrackName, "Del Mar");
  EXPECT_EQ(races[0].revision, 2);
  EXPECT_EQ(store->Last(), races[0].id);
  // The store takes new saves as before.
  SavedRace next = testing::FullRace();
  store->Insert(next);
  EXPECT_GT(next.id, races[0].id);
}

// The store is removed while a program has it open, and another program makes
// a new store at the path and is killed after saving: its save is only in its
// write-ahead log. The first program's close must not take that log with it:
// closing a file that was unlinked skips the checkpoint and the deletion of
// the log by its name, which the form's keeper relies on when it leaves a
// removed store.
TEST(KilledWhileSaving, ARemovedStoreClosedLaterLeavesTheNewStoresLog) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  auto removed = testing::OpenStore(path);
  SavedRace old = testing::FullRace();
  removed->Insert(old);
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
  KilledChild([&] {
    auto store = testing::OpenStore(path);
    SavedRace saved = testing::FullRace();
    saved.card.TrackName = "Saved Elsewhere";
    store->Insert(saved);
    raise(SIGKILL);  // before the store is closed
  });
  ASSERT_TRUE(std::filesystem::exists(path + "-wal"));

  removed.reset();

  auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
  std::vector<SavedRace> races;
  store->ForEachRace([&](const SavedRace& race) { races.push_back(race); });
  ASSERT_EQ(races.size(), 1u);
  EXPECT_EQ(races[0].card.TrackName, "Saved Elsewhere");
}

}  // namespace
}  // namespace korvant::store
