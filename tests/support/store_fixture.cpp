/*
 * Builds the sample race, ranking and store that tests start from, and acts on a store's files
 * from outside. RunSql uses a database connection of its own. OnReadOnlyMount forks a child that
 * changes its private view of the mounts, runs the check there and reports through a pipe. The
 * report is one marker letter followed by the finding.
 */
#include "support/store_fixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "store/sqlite_db.h"

namespace korvant::store::testing {

SavedRace FullRace() {
  SavedRace race;
  race::RaceCard& card = race.card;
  card.RaceDate = "06/14/91";
  card.TrackName = "Santa Anita Park";
  card.RaceNumber = "07";
  card.HorseCount = 13;
  const char* names[] = {
      "O'Brien's \"Best\"", "100% Pure",  "Drop' TABLE--",    "%s%n%d",
      "Thunder Road Lady",  "A",          "  Leading Blanks", "Misty River Queen",
      "Back\\slash",        "Semi;colon", "Under_score",      "Question?",
      "~!@#$^&*()"};
  // Horses count from 1 and the names array from 0, so it must hold at least kFormHorses names.
  for (int h = 1; h <= race::kFormHorses; ++h) {
    card.HorseNames[h] = names[h - 1];
    // The remainder runs from 0 to 108, which gives -9 to 99. Horse 1, factor 1 makes 30 and so
    // 21; horse 6, factor 1 makes 115, remainder 6 and so -3.
    for (int f = 1; f <= race::kFactorCount; ++f)
      card.Ratings[h][f] = static_cast<float>((h * 17 + f * 13) % 109 - 9);
  }
  return race;
}

// Scores fall by 3.5 a row, from 100 to 58 at row 13, so the order 1, 2, 3 and on agrees with
// them.
SavedRanking SampleRanking() {
  SavedRanking ranking;
  for (int row = 1; row <= race::kFormHorses; ++row) {
    ranking.scores.push_back(100.0f - 3.5f * static_cast<float>(row - 1));
    ranking.order.push_back(row);
  }
  ranking.weights = {0.9f, 1.2f, 1.0f, 0.7f, 0.5f, 1.1f, 0.8f, 0.3f};
  return ranking;
}

std::unique_ptr<RaceStore> OpenStore(const std::string& path, RaceStore::Mode mode,
                                     SaveClock clock) {
  return RaceStore::Open(path, mode, std::chrono::milliseconds(2000), std::move(clock));
}

}  // namespace korvant::store::testing

namespace korvant::store::testing {

void RunSql(const std::string& path, const std::string& sql) {
  // SQLite accepts an empty file as an empty database.
  if (!std::filesystem::exists(path)) WriteFile(path, "");
  Database db(path, std::chrono::milliseconds(2000));
  db.Execute(sql);
}

}  // namespace korvant::store::testing

namespace korvant::store::testing {
namespace {

// In the child: false when this system does not let it make the mount.
bool MountReadOnly(const std::string& folder) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  // Marking the whole tree private keeps the mounts below from spreading back to the parent's
  // namespace.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // A bind mount ignores the read-only flag when first made, so it takes this second call, a
  // remount.
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return false;
  // EROFS proves that the mount refuses the write; a plain lack of permission would give another
  // error.
  return access(folder.c_str(), W_OK) != 0 && errno == EROFS;
}

}  // namespace

std::optional<std::string> OnReadOnlyMount(const std::string& folder,
                                           const std::function<std::string()>& body) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string said = "S";  // skipped
    if (MountReadOnly(folder)) {
      try {
        // The R keeps an empty finding apart from a child that died before writing.
        said = "R" + body();
      } catch (const std::exception& e) {
        said = std::string("Runexpected exception: ") + e.what();
      }
    }
    (void)!write(ends[1], said.data(), said.size());
    // _exit leaves out the exit handlers and static destructors inherited from the test program.
    _exit(0);
  }
  // With this write end left open, the read loop would never see the end of the pipe.
  close(ends[1]);
  std::string said;
  char buffer[512];
  // Reading to the end comes before waitpid, since a child with a report larger than the pipe
  // holds would otherwise block for good.
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (said == "S") return std::nullopt;
  if (said.empty()) return "the child ended without a word";
  return said.substr(1);
}

}  // namespace korvant::store::testing
