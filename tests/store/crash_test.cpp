// A program killed outright (kill -9, a crash) while saving: every committed
// save is in the store, the one in progress is not there at all, and the
// store opens cleanly afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

}  // namespace
}  // namespace korvant::store
