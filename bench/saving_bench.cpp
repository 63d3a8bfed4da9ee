/*
 * Measures what saving costs in two ways and turns the figures into Markdown. TimeSaving plays the
 * scripted race on a headless console, once through a TimingKeeper over a real store and once with
 * no keeper, and reduces the microsecond samples to medians and quantiles. CompareSavingBytes runs
 * the real binary twice and counts the steps whose output differs. SavingSection takes both
 * results and only formats them, so the measuring has to be done first. A run that fails or stops
 * short throws instead of giving figures.
 */
#include "saving_bench.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/headless.h"
#include "escape_text.h"
#include "program/race_program.h"
#include "race_script.h"
#include "stats.h"
#include "store/store_keeper.h"
#include "terminal_bench.h"

namespace korvant::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Times every save the race program asks of the store.
class TimingKeeper final : public race::RaceKeeper {
 public:
  // Both references are kept, so the keeper and the sample vector must outlive this object.
  TimingKeeper(race::RaceKeeper& keeper, std::vector<double>& samples)
      : keeper_(keeper), samples_(samples) {}
  bool KeepTyping(const race::RaceCard& card) override {
    return Timed([&] { return keeper_.KeepTyping(card); });
  }
  bool KeepRanked(const race::RaceCard& typed, const race::Handicap& result) override {
    return Timed([&] { return keeper_.KeepRanked(typed, result); });
  }

 private:
  // The end time is taken before the sample is stored, so growing the vector is not counted. A
  // save that returns false still leaves a sample, and its answer goes back to the program
  // unchanged.
  template <typename Save>
  bool Timed(Save save) {
    const auto start = Clock::now();
    const bool kept = save();
    samples_.push_back(Microseconds(start, Clock::now()));
    return kept;
  }
  race::RaceKeeper& keeper_;
  std::vector<double>& samples_;
};

class TempStore {
 public:
  TempStore() {
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and
    // folder_ takes the name only after it has succeeded.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvant-saving-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a store folder");
    folder_ = pattern;
  }
  ~TempStore() {
    // With an error_code a failed removal does not throw, which in a destructor would end the
    // program. Removing the whole folder also takes the side files SQLite keeps next to a WAL
    // database.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path() const { return (folder_ / "races.sqlite3").string(); }

 private:
  std::filesystem::path folder_;
};

bool LeavesAField(KeyKind kind) {
  return kind == KeyKind::kEnter || kind == KeyKind::kFills;
}

// One whole run; each key is timed from its delivery to the next read, which
// is where a save falls.
void RunOnce(const std::vector<ScriptKey>& script, race::RaceKeeper* keeper,
             std::vector<double>& moves) {
  console::HeadlessConsole hc;
  console::ScreenDriver driver(hc.screen, true);
  console::ConsoleDevice device(driver);
  // A null keeper gives the bare run; everything else is built alike, so the two kinds of run can
  // be compared.
  race::RaceProgram program(hc.console, device, keeper);
  for (const ScriptKey& key : script) hc.keyboard.Add(key.keyText);
  size_t delivered = 0;
  Clock::time_point resumed{};
  // Each read closes the timing of the key before it: at the first read delivered is 0 and there
  // is nothing to time, at the second script[0] is judged. The clock is read first on entry and
  // last on exit, so this bookkeeping stays out of the samples. A key after which no read comes is
  // not timed.
  hc.keyboard.onRead = [&](const std::string&) {
    const auto asked = Clock::now();
    if (delivered > 0 && LeavesAField(script[delivered - 1].kind)) {
      moves.push_back(Microseconds(resumed, asked));
    }
    ++delivered;
    resumed = Clock::now();
  };
  program.Run();
  // Keys left over mean that the program stopped early and the samples cover only part of the
  // script.
  if (hc.keyboard.Pending() != 0) throw std::runtime_error("the run ended before its last key");
}

}  // namespace

SavingTiming TimeSaving(int runs) {
  const std::vector<ScriptKey> script = WholeRaceRun();
  // One folder serves all runs and is declared outside the loop, so it outlives each keeper that
  // works in it.
  const TempStore store;
  std::vector<double> saves, firstSaves, laterSaves, moves, bareMoves;
  for (int run = 0; run < runs; ++run) {
    // Fresh for each run, so that front() is this run's first save and not the first of the whole
    // benchmark.
    std::vector<double> runSaves;
    store::StoreKeeper keeper(store.Path());
    TimingKeeper timing(keeper, runSaves);
    RunOnce(script, &timing, moves);
    keeper.Finish();
    // The empty check also guards front() below, which needs at least one sample.
    if (keeper.Failed() || runSaves.empty()) throw std::runtime_error(keeper.ClosingLine());
    // The bare run follows its store run directly, so a slow spell of the machine tends to touch
    // both.
    RunOnce(script, nullptr, bareMoves);
    firstSaves.push_back(runSaves.front());
    // A run with 3 saves adds 3 samples to saves, 1 to firstSaves and 2 to laterSaves.
    for (size_t k = 0; k < runSaves.size(); ++k) {
      saves.push_back(runSaves[k]);
      if (k > 0) laterSaves.push_back(runSaves[k]);
    }
  }
  SavingTiming t;
  t.runs = runs;
  t.saves = saves.size();
  t.medianSaveUs = Median(saves);
  // Quantile rounds to the nearest sample and does not interpolate: with 100 saves, 0.99 * 99 +
  // 0.5 is 98.51, so index 98, the second largest, is taken.
  t.p99SaveUs = Quantile(saves, 0.99);
  t.medianFirstSaveUs = Median(firstSaves);
  // A fraction of 1.0 picks the last sorted sample, the maximum.
  t.maxFirstSaveUs = Quantile(firstSaves, 1.0);
  t.medianLaterSaveUs = Median(laterSaves);
  t.p99LaterSaveUs = Quantile(laterSaves, 0.99);
  t.moves = moves.size();
  t.medianMoveUs = Median(moves);
  t.p99MoveUs = Quantile(moves, 0.99);
  t.medianBareMoveUs = Median(bareMoves);
  t.p99BareMoveUs = Quantile(bareMoves, 0.99);
  return t;
}

SavingBytes CompareSavingBytes(const std::string& korvant) {
  const Session kept = KorvantSession(korvant, "/dev/null");
  const Session bare = KorvantSession(korvant, "/dev/null", {"--no-store"});
  if (kept.exitStatus != 0 || bare.exitStatus != 0) {
    throw std::runtime_error("korvant did not end with status 0");
  }
  // The loop below indexes both runs by the same k, so their lengths must agree.
  if (kept.steps.size() != bare.steps.size()) throw std::runtime_error("the runs differ in steps");
  SavingBytes bytes;
  bytes.steps = kept.steps.size();
  for (size_t k = 0; k < kept.steps.size(); ++k) {
    bytes.storeBytes += kept.steps[k].bytes.size();
    bytes.bareBytes += bare.steps[k].bytes.size();
    // The bytes themselves are compared, so two steps of equal length but different content count
    // as differing.
    if (kept.steps[k].bytes != bare.steps[k].bytes) ++bytes.differingSteps;
  }
  bytes.storeAfterEnd = kept.afterEnd;
  bytes.bareAfterEnd = bare.afterEnd;
  return bytes;
}

namespace {

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string MedianP99(double median, double p99) {
  return Fixed(median) + " (" + Fixed(p99) + ")";
}

std::string Met(bool met) {
  return met ? "yes" : "**no**";
}

}  // namespace

namespace {

std::string TimingRows(const SavingTiming& t, int round) {
  // This is the difference of two medians, not the median of paired differences, and noise can
  // make it negative. Medians of 1200 and 300 us give 900, which meets the goal of 1000.
  const double extraMedian = t.medianMoveUs - t.medianBareMoveUs;
  const double extraP99 = t.p99MoveUs - t.p99BareMoveUs;
  const std::string at = "round " + std::to_string(round) + ": ";
  std::string out;
  out += "| " + at + "save at a field exit, us, median (p99), " + std::to_string(t.saves) +
         " saves in " + std::to_string(t.runs) + " runs | " +
         MedianP99(t.medianSaveUs, t.p99SaveUs) + " | <= 1000 (5000) | " +
         Met(t.medianSaveUs <= 1000 && t.p99SaveUs <= 5000) + " |\n";
  out += "| " + at + "of them a run's first save (it opens the store), us, median (max) | " +
         Fixed(t.medianFirstSaveUs) + " (" + Fixed(t.maxFirstSaveUs) + ") |  |  |\n";
  out += "| " + at + "and every later save, us, median (p99) | " +
         MedianP99(t.medianLaterSaveUs, t.p99LaterSaveUs) + " |  |  |\n";
  out += "| " + at + "field move with the store, us, median (p99), " + std::to_string(t.moves) +
         " moves | " + MedianP99(t.medianMoveUs, t.p99MoveUs) + " |  |  |\n";
  out += "| " + at + "field move without a keeper, us, median (p99) | " +
         MedianP99(t.medianBareMoveUs, t.p99BareMoveUs) + " |  |  |\n";
  out += "| " + at + "extra time of a field move, us, median (p99) | " +
         MedianP99(extraMedian, extraP99) + " | <= 1000 (5000) | " +
         Met(extraMedian <= 1000 && extraP99 <= 5000) + " |\n";
  return out;
}

std::string ByteRows(const SavingBytes& b) {
  std::string out;
  // Equal totals alone are not enough: one step 3 bytes longer and another 3 shorter would cancel
  // out, so no step may differ either.
  out += "| bytes to the terminal over the run's " + std::to_string(b.steps) +
         " keys, store / --no-store | " + std::to_string(b.storeBytes) + " / " +
         std::to_string(b.bareBytes) + " | no extra bytes | " +
         Met(b.storeBytes == b.bareBytes && b.differingSteps == 0) + " |\n";
  out += "| keys whose bytes differ | " + std::to_string(b.differingSteps) + " | 0 | " +
         Met(b.differingSteps == 0) + " |\n";
  out += "| after the end, store / --no-store | `" + DumpSequences(b.storeAfterEnd) + "` / `" +
         DumpSequences(b.bareAfterEnd) + "` |  |  |\n";
  return out;
}

}  // namespace

std::string SavingSection(const std::vector<SavingTiming>& rounds, const SavingBytes& bytes,
                          const std::string& date, const std::string& commit) {
  std::string out = "## Saving while typing\n\n";
  out += "Written by `bench/saving_bench.sh`: " + date + ", commit " + commit + ". ";
  out += "Headless runs of the whole race (bench/race_script), each a new race in one store in a ";
  out += "temporary folder (WAL, full synchronous commits); a field move is Enter or a character ";
  out += "that fills its field, timed from its delivery to the next key read. A save's time is ";
  out += "mostly the disk's sync, which varies with what else the machine does.\n\n";
  out += "| measure | value | goal | met |\n| --- | --- | --- | --- |\n";
  // Rounds are numbered from 1 in the table; the byte rows follow once, since they are measured
  // once for all rounds.
  for (size_t r = 0; r < rounds.size(); ++r) out += TimingRows(rounds[r], static_cast<int>(r + 1));
  return out + ByteRows(bytes);
}

}  // namespace korvant::bench
