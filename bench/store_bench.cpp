// korvant_store_bench: the saved races at scale. Fills a store of many races,
// then times `korvant list` (in the process and as the real binary, with its
// peak memory beside a store a tenth the size), reading every race, and one
// save of a full race (WAL, full synchronous commits). Prints a Markdown
// section; bench/store_bench.sh puts it in bench/RESULTS.md.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/list_command.h"
#include "stats.h"
#include "store/race_store.h"

namespace {

using namespace korvant;
using Clock = std::chrono::steady_clock;

struct Settings {
  int races = 100000;
  int saves = 2000;
  int runs = 25;
  std::string folder;   // where the stores are made; a new one under /var/tmp by default
  std::string korvant;  // the binary for the list runs; none: skipped
};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Builds the same race for the same k, so every fill of a given size holds the same data. Race
// numbers run from 1 to 12 and start over: k = 11 gives 12, k = 12 gives 1.
store::SavedRace BenchRace(int k) {
  store::SavedRace race;
  race::RaceCard& card = race.card;
  card.RaceDate = "06/14/91";
  card.TrackName = "Santa Anita Park";
  card.RaceNumber = std::to_string(k % 12 + 1);
  card.HorseCount = 13;
  // Every horse row of the form is filled, whatever HorseCount says. Ratings stay within 0 to 99:
  // k = 0, h = 1, f = 1 gives 0 + 7 + 3 = 10.
  for (int h = 1; h <= race::kFormHorses; ++h) {
    card.HorseNames[h] = "Horse " + std::to_string(k % 9973) + "-" + std::to_string(h);
    for (int f = 1; f <= race::kFactorCount; ++f)
      card.Ratings[h][f] = static_cast<float>((k + h * 7 + f * 3) % 100);
  }
  // Every second race carries a ranking, so the store mixes both states. The order starts empty
  // and is then filled with rows 1 to 13.
  if (k % 2 == 0) {
    race.state = store::RaceState::kRanked;
    race.ranking = store::SavedRanking{std::vector<float>(13, 50.0f), {}, std::vector<float>(8, 1)};
    for (int row = 1; row <= 13; ++row) race.ranking->order.push_back(row);
  }
  return race;
}

double FillStore(const std::string& path, int races) {
  const auto start = Clock::now();
  auto store = store::RaceStore::Open(path, store::RaceStore::Mode::kCreate,
                                      std::chrono::milliseconds(5000));
  // All inserts share one transaction; committing each race by itself would add a disk sync per
  // race and make a large fill very slow.
  store->Begin();
  for (int k = 0; k < races; ++k) {
    store::SavedRace race = BenchRace(k);
    store->Insert(race);
  }
  store->Commit();
  return MillisecondsSince(start);
}

// ListRaces gets a path, not an open store, so each sample covers all it does from there on. The
// text goes to /dev/null to keep terminal speed out of the figures.
std::vector<double> ListInProcess(const std::string& path, bool all, int runs) {
  std::vector<double> times;
  std::ofstream devNull("/dev/null");
  std::ostringstream err;
  for (int k = 0; k < runs; ++k) {
    const auto start = Clock::now();
    commands::ListRaces({path, all, commands::ListFormat::kText, false, std::nullopt}, devNull,
                        err);
    times.push_back(MillisecondsSince(start));
  }
  return times;
}

struct ChildRun {
  double milliseconds = 0;
  long maxRssKiB = 0;
};

ChildRun RunList(const std::string& korvant, const std::string& path, bool all) {
  // Started before the fork, so the figure includes creating the process, loading the binary and
  // its exit.
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    std::vector<const char*> argv{korvant.c_str(), "--store", path.c_str(), "list"};
    if (all) argv.push_back("--all");
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(korvant.c_str(), const_cast<char* const*>(argv.data()));
    // Reached only when execv fails. _exit skips the flushing of stdio buffers, which the child
    // has copied from its parent and would otherwise print a second time.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, whereas getrusage with RUSAGE_CHILDREN would give
  // the largest peak of all children so far. Linux gives ru_maxrss in KiB.
  wait4(child, &status, 0, &usage);
  return {MillisecondsSince(start), usage.ru_maxrss};
}

struct BinaryFigures {
  double medianMs = 0;
  long maxRssKiB = 0;
};

// Time is summed up by the median, memory by the largest peak of the runs, so one hungry run is
// enough to show.
BinaryFigures ListAsBinary(const Settings& s, const std::string& path, bool all) {
  std::vector<double> times;
  long rss = 0;
  for (int k = 0; k < s.runs; ++k) {
    const ChildRun run = RunList(s.korvant, path, all);
    times.push_back(run.milliseconds);
    rss = std::max(rss, run.maxRssKiB);
  }
  return {bench::Median(times), rss};
}

double ReadEveryRace(const std::string& path) {
  // Opened before the clock starts, so only the walk over the races is timed.
  auto store = store::RaceStore::Open(path, store::RaceStore::Mode::kExisting,
                                      std::chrono::milliseconds(5000));
  const auto start = Clock::now();
  long sum = 0;
  // Adds 0 or 1 per race, so the sum can't be negative and the test below never prints.
  store->ForEachRace([&](const store::SavedRace& race) { sum += race.card.Ratings[1][1] > 0; });
  const double ms = MillisecondsSince(start);
  if (sum < 0) std::puts("");  // keeps the walk from being optimised away
  return ms;
}

std::vector<double> TimeSaves(const std::string& path, int saves) {
  auto store = store::RaceStore::Open(path, store::RaceStore::Mode::kExisting,
                                      std::chrono::milliseconds(200));
  // Needs a store with at least one race. The same race is updated each time, so the store does
  // not grow in number of races.
  store::SavedRace race = *store->Load(*store->Last());
  std::vector<double> times;
  for (int k = 0; k < saves; ++k) {
    // Walks over horses 1 to 13 and factors 1 to 8; as 13 and 8 share no divisor, all 104 cells
    // come up before one repeats. A cell gets another value on its next turn: k = 0 writes 0 and k
    // = 104 writes 4.
    race.card.Ratings[1 + k % 13][1 + k % 8] = static_cast<float>(k % 100);
    const auto start = Clock::now();
    // Stops the benchmark at once, so a save that was refused never enters the times.
    if (store->Update(race) != store::SaveOutcome::kSaved) std::exit(1);
    times.push_back(MillisecondsSince(start));
  }
  return times;
}

Settings ReadSettings(int argc, char** argv) {
  Settings s;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string name = argv[k], value = argv[k + 1];
    if (name == "--races") {
      s.races = std::stoi(value);
    } else if (name == "--saves") {
      s.saves = std::stoi(value);
    } else if (name == "--runs") {
      s.runs = std::stoi(value);
    } else if (name == "--folder") {
      s.folder = value;
    } else if (name == "--korvant") {
      s.korvant = value;
    } else {
      std::fprintf(stderr, "store bench: unknown option %s\n", name.c_str());
      std::exit(2);
    }
  }
  // The loop takes whole pairs and leaves a lone last option unread; an even argc reveals it.
  if (argc % 2 == 0) {
    std::fprintf(stderr, "store bench: option %s without a value\n", argv[argc - 1]);
    std::exit(2);
  }
  return s;
}

// A given folder is used as it is; main deletes the folder only when it was made here.
std::string MakeFolder(const std::string& given) {
  if (!given.empty()) return given;
  std::string pattern = "/var/tmp/korvant-store-bench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::exit(1);
  return pattern;
}

// An empty goal marks a row for information: the last column stays blank and met is ignored.
void Row(const char* measure, const std::string& value, const char* goal, bool met) {
  std::printf("| %s | %s | %s | %s |\n", measure, value.c_str(), goal,
              *goal ? (met ? "yes" : "no") : "");
}

std::string Ms(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

void ListRows(const Settings& s, const std::string& big, const std::string& small) {
  const auto last20 = ListInProcess(big, false, s.runs);
  // Listing everything grows with the store, so it has its own fixed count of 5 passes instead of
  // the --runs value.
  const auto all = ListInProcess(big, true, 5);
  Row("list, last 20, in the process, ms, median (p99)",
      Ms(bench::Median(last20)) + " (" + Ms(bench::Quantile(last20, 0.99)) + ")", "< 50",
      bench::Median(last20) < 50);
  Row("list --all, in the process, ms, median of 5", Ms(bench::Median(all)), "", false);
  if (s.korvant.empty()) return;
  const BinaryFigures bin20 = ListAsBinary(s, big, false);
  const BinaryFigures binAll = ListAsBinary(s, big, true);
  const BinaryFigures smallAll = ListAsBinary(s, small, true);
  Row("`korvant list` (whole process), ms, median", Ms(bin20.medianMs), "< 50",
      bin20.medianMs < 50);
  Row("`korvant list --all` (whole process), ms, median", Ms(binAll.medianMs), "", false);
  // The full store may use up to 1024 KiB more than the small one and still pass: 30000 against
  // 29500 is met, since 30000 < 30524.
  Row("`korvant list --all` peak memory (ru_maxrss), KiB: full store / a tenth",
      std::to_string(binAll.maxRssKiB) + " / " + std::to_string(smallAll.maxRssKiB),
      "does not grow", binAll.maxRssKiB < smallAll.maxRssKiB + 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const Settings s = ReadSettings(argc, argv);
  const std::string folder = MakeFolder(s.folder);
  const std::string big = folder + "/races.sqlite3", small = folder + "/tenth.sqlite3";
  // A given folder may hold stores from an earlier run; removing them lets both fills start
  // without a file. A path that does not exist is no error here.
  std::filesystem::remove(big);
  std::filesystem::remove(small);
  const double fillMs = FillStore(big, s.races);
  FillStore(small, s.races / 10);
  std::printf("Store of %d races in %s (%.1f MiB), filled in one transaction in %.0f ms.\n\n",
              s.races, folder.c_str(),
              static_cast<double>(std::filesystem::file_size(big)) / (1024.0 * 1024.0), fillMs);
  std::printf("| measure | value | goal | met |\n| --- | --- | --- | --- |\n");
  ListRows(s, big, small);
  Row("reading every race (checked), ms", Ms(ReadEveryRace(big)), "< 1000",
      ReadEveryRace(big) < 1000);
  // Comes after the listing and reading, because it changes a race in the store they measure.
  const auto saves = TimeSaves(big, s.saves);
  const std::string count = std::to_string(s.saves);
  // The joined label is a temporary that lives until the call ends, long enough for Row to print
  // it.
  Row(("one save (Update of a full race), ms, median of " + count).c_str(),
      Ms(bench::Median(saves)), "<= 1", bench::Median(saves) <= 1);
  Row(("one save, ms, p99 of " + count).c_str(), Ms(bench::Quantile(saves, 0.99)), "<= 5",
      bench::Quantile(saves, 0.99) <= 5);
  if (s.folder.empty()) std::filesystem::remove_all(folder);
  return 0;
}
