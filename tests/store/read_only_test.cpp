// A store file the user may read but not write: races load, saves report the
// error, and the file is not changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

constexpr uid_t kNobody = 65534;

// Runs body as a user without root's right to write any file (root ignores
// permission bits), in a child process when this one is root. Returns what
// body found wrong, empty when nothing.
std::string AsUnprivileged(const std::function<std::string()>& body) {
  if (geteuid() != 0) return body();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string result = "could not drop root";
    if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      try {
        result = body();
      } catch (const std::exception& e) {
        result = std::string("unexpected exception: ") + e.what();
      }
    }
    (void)!write(pipeEnds[1], result.data(), result.size());
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return result;
}

TEST(ReadOnlyStore, LoadsButRefusesToSave) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  SavedRace race = testing::FullRace();
  testing::OpenStore(path)->Insert(race);
  chmod(path.c_str(), 0400);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  }
  const std::string before = testing::FileBytes(path);

  const std::string problem = AsUnprivileged([&]() -> std::string {
    auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
    const auto loaded = store->Load(race.id);
    if (!loaded || loaded->card.TrackName != race.card.TrackName) return "the race did not load";
    SavedRace changed = *loaded;
    changed.card.TrackName = "Del Mar";
    try {
      store->Update(changed);
      return "an update reported success";
    } catch (const StoreError&) {
    }
    try {
      store->Insert(changed);
      return "an insert reported success";
    } catch (const StoreError&) {
    }
    return {};
  });
  EXPECT_EQ(problem, "");
  EXPECT_EQ(testing::FileBytes(path), before);
}

// A store on a read-only mount, where SQLite cannot make the shared memory
// its log is read with: it is read as it is, and every save is refused.
TEST(ReadOnlyMount, StoreIsReadAndNeverWritten) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  std::vector<RaceId> ids;
  {
    auto store = testing::OpenStore(path);
    for (int k = 0; k < 2; ++k) {
      SavedRace race = testing::FullRace();
      store->Insert(race);
      ids.push_back(race.id);
    }
  }
  const std::string before = testing::FileBytes(path);
  const auto problem = testing::OnReadOnlyMount(folder.path(), [&]() -> std::string {
    for (const auto mode : {RaceStore::Mode::kExisting, RaceStore::Mode::kCreate}) {
      auto store = testing::OpenStore(path, mode);
      if (!store->ReadOnly()) return "not said to be read-only";
      int listed = 0;
      store->ForEachSummary(0, [&](const RaceSummary&) { ++listed; });
      if (listed != 2) return "listed " + std::to_string(listed);
      auto race = store->Load(ids[1]);
      if (!race || race->card.TrackName != "Santa Anita Park") return "the race did not load";
      try {
        store->Update(*race);
        return "an update reported success";
      } catch (const StoreError& e) {
        if (std::string(e.what()).find("read-only") == std::string::npos) return e.what();
      }
      try {
        store->Insert(*race);
        return "an insert reported success";
      } catch (const StoreError&) {
      }
    }
    return {};
  });
  if (!problem) GTEST_SKIP() << "this system makes no read-only mount for a test";
  EXPECT_EQ(*problem, "");
  EXPECT_EQ(testing::FileBytes(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace korvant::store
