#pragma once
// What keeping the race while it is typed costs: the time of each save at a
// field exit, the time a field move takes with and without the store, on the
// headless console; and the bytes the real binary sends to its terminal with
// and without the store.

#include <cstddef>
#include <string>
#include <vector>

namespace korvant::bench {

struct SavingTiming {
  int runs = 0;
  std::size_t saves = 0;  // over all runs
  double medianSaveUs = 0;
  double p99SaveUs = 0;
  double medianFirstSaveUs = 0;  // a run's first save, which opens the store
  double maxFirstSaveUs = 0;
  double medianLaterSaveUs = 0;  // every save after it
  double p99LaterSaveUs = 0;
  std::size_t moves = 0;    // field moves timed in each of the two ways
  double medianMoveUs = 0;  // a key that leaves a field, with the store
  double p99MoveUs = 0;
  double medianBareMoveUs = 0;  // the same keys with no keeper
  double p99BareMoveUs = 0;
};

// WholeRaceRun `runs` times with a keeper on a store in a temporary folder,
// and as often without one.
SavingTiming TimeSaving(int runs);

struct SavingBytes {
  std::size_t steps = 0;
  std::size_t differingSteps = 0;  // steps whose bytes are not the same
  std::size_t storeBytes = 0;      // all bytes of the run's steps, with the store
  std::size_t bareBytes = 0;       // the same with --no-store
  std::string storeAfterEnd;       // what comes after the last key
  std::string bareAfterEnd;
};

SavingBytes CompareSavingBytes(const std::string& korvant);

// The section for bench/RESULTS.md, from its heading on: one table of times
// per round (the disk's sync time varies with what else the machine does).
std::string SavingSection(const std::vector<SavingTiming>& rounds, const SavingBytes& bytes,
                          const std::string& date, const std::string& commit);

}  // namespace korvant::bench
