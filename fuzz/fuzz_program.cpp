// The libFuzzer entry: every input is one whole run of the program. A broken
// rule prints what broke and stops the process, so that libFuzzer keeps the
// input as a finding. At exit the totals over all runs are printed.
#include <cstdio>
#include <cstdlib>

#include "invariants.h"
#include "program_run.h"

namespace {

struct Totals {
  unsigned long long runs = 0;
  unsigned long long inputKeys = 0;
  unsigned long long keysRead = 0;
  unsigned long long closingKeys = 0;
  unsigned long long mostClosingKeys = 0;
  unsigned long long runsThatPrinted = 0;
};
Totals totals;

void PrintTotals() {
  std::fprintf(stderr,
               "KORVANT fuzz totals: %llu runs; inputs decoded to %llu keys; the program read "
               "%llu keys, %llu of them closing keys fed after an input ran out (at most %llu "
               "in one run); %llu runs printed a copy\n",
               totals.runs, totals.inputKeys, totals.keysRead, totals.closingKeys,
               totals.mostClosingKeys, totals.runsThatPrinted);
}

void Count(const korvant::fuzz::RunReport& r) {
  ++totals.runs;
  totals.inputKeys += r.inputKeys;
  totals.keysRead += r.keysRead;
  totals.closingKeys += r.closingKeys;
  if (r.closingKeys > totals.mostClosingKeys) totals.mostClosingKeys = r.closingKeys;
  if (r.printedLines > 0) ++totals.runsThatPrinted;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(PrintTotals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Count(korvant::fuzz::RunProgram({data, size}));
  } catch (const korvant::fuzz::InvariantBroken& e) {
    std::fprintf(stderr, "KORVANT invariant broken: %s\n", e.what());
    std::abort();
  }
  return 0;
}
