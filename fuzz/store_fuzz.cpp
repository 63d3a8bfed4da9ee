// The libFuzzer entry for the saved races under a sequence of steps: every
// input is the choices of store_steps.h, run on a store of three races made
// afresh in a folder of the target's own. A broken rule prints what broke,
// with the steps that led there, and aborts, so that libFuzzer keeps the
// input as a finding.

#include <cstdio>
#include <cstdlib>
#include <span>

#include "cli_run.h"
#include "store_steps.h"

namespace {

korvant::fuzz::CliFolder* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = &korvant::fuzz::StartFuzzFolder("korvant store fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  try {
    korvant::fuzz::RunStoreSteps(*folder, std::span(data, size));
  } catch (const korvant::fuzz::StepBroken& broken) {
    std::fprintf(stderr, "KORVANT store rule broken: %s\n", broken.what());
    std::abort();
  }
  return 0;
}
