// korvant_study_command_bench: `korvant study` as the real binary on a store
// of synthetic races with results (drawn from a known model), its time and
// peak memory: reading the store, the study and cross-validation together.
// Prints a Markdown section; bench/study_command_bench.sh puts it in
// bench/RESULTS.md.
// Usage: korvant_study_command_bench --korvant PATH [--races N] [--runs N]
//                                    [--seed S] [--folder DIR]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../stats.h"
#include "store/race_store.h"
#include "synthetic_races.h"

namespace {

using namespace korvant;
using Clock = std::chrono::steady_clock;

const study::SyntheticModel kModel{{6, 12, 9, 3, 5, 0, 7, -2}};

struct Settings {
  std::size_t races = 100000;
  int runs = 5;
  std::uint64_t seed = 1;
  std::string folder = "/var/tmp";
  std::string korvant;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The synthetic race as a saved one: its horses on the form's rows, the
// places and the payoff as `finish` records them.
store::SavedRace SavedOf(const study::StudyRaces& races, const study::StudyRace& race) {
  store::SavedRace saved;
  race::RaceCard& card = saved.card;
  card.RaceDate = "06/14/91";
  card.TrackName = "Synthetic Downs";
  card.RaceNumber = std::to_string(race.id % 12 + 1);
  card.HorseCount = race.horses;
  const std::span<const float> ratings = races.Ratings(race);
  for (int h = 0; h < race.horses; ++h) {
    card.HorseNames[h + 1] = "Horse " + std::to_string(h + 1);
    for (int f = 0; f < study::kFactorCount; ++f)
      card.Ratings[h + 1][f + 1] = ratings[std::size_t(h) * study::kFactorCount + f];
  }
  std::vector<int> order;
  for (int k = 0; k < race.placesKnown && k < study::kPlacesUsed; ++k)
    order.push_back(race.placed[k] + 1);
  // The synthetic races have one winner each and every payoff; the study
  // keeps only the top pick's, so another winner gets a stand-in of the same
  // size (it never counts: a bet on the top pick lost).
  const bool topPickWon = race.placesKnown > 0 && race.placed[0] == race.TopPick();
  saved.run = race::RunInOrder(order, topPickWon ? race.rankedPayoff[0] : 2.0 * race.horses);
  return saved;
}

double FillStore(const std::string& path, const Settings& s) {
  const study::StudyRaces races = study::SyntheticRaces(kModel, s.races, s.seed);
  const auto start = Clock::now();
  auto store = store::RaceStore::Open(path, store::RaceStore::Mode::kCreate,
                                      std::chrono::milliseconds(5000));
  store->Begin();
  for (const study::StudyRace& race : races.races) {
    store::SavedRace saved = SavedOf(races, race);
    store->Insert(saved);
  }
  store->Commit();
  return SecondsSince(start);
}

struct ChildRun {
  double seconds = 0;
  long maxRssKiB = 0;
  int status = -1;
};

ChildRun RunStudy(const Settings& s, const std::string& path, const char* format) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    const char* argv[] = {s.korvant.c_str(), "--store", path.c_str(), "study",
                          "--format",        format,    nullptr};
    execv(s.korvant.c_str(), const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {SecondsSince(start), usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

Settings ReadSettings(int argc, char** argv) {
  Settings s;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string option = argv[k], value = argv[k + 1];
    if (option == "--races") s.races = std::stoul(value);
    if (option == "--runs") s.runs = std::stoi(value);
    if (option == "--seed") s.seed = std::stoull(value);
    if (option == "--folder") s.folder = value;
    if (option == "--korvant") s.korvant = value;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings s = ReadSettings(argc, argv);
  if (s.korvant.empty()) {
    std::fprintf(stderr, "usage: korvant_study_command_bench --korvant PATH [--races N] ...\n");
    return 2;
  }
  std::string pattern = s.folder + "/korvant-study-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::string path = pattern + "/races.sqlite3";
  const double fill = FillStore(path, s);
  std::printf("| figure | value |\n| --- | --- |\n");
  std::printf("| races in the store, all with a result | %zu |\n", s.races);
  std::printf("| store size | %.1f MiB |\n",
              double(std::filesystem::file_size(path)) / (1024.0 * 1024.0));
  std::printf("| filling the store (one transaction) | %.2f s |\n", fill);
  for (const char* format : {"json", "text"}) {
    std::vector<double> times;
    long rss = 0;
    for (int k = 0; k < s.runs; ++k) {
      const ChildRun run = RunStudy(s, path, format);
      if (run.status != 0) {
        std::fprintf(stderr, "korvant study exited with %d\n", run.status);
        return 1;
      }
      times.push_back(run.seconds);
      rss = std::max(rss, run.maxRssKiB);
    }
    std::printf("| `korvant study --format %s`, median of %d runs | %.3f s (goal: under 2 s) |\n",
                format, s.runs, bench::Median(times));
    std::printf("| its peak memory (max RSS) | %.1f MiB (goal: at most 64 MiB) |\n",
                double(rss) / 1024.0);
  }
  std::filesystem::remove_all(pattern);
  return 0;
}
