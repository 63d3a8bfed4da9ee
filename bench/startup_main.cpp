// korvant_startup_bench: start-ups of korvant and of dialog --form, taken in
// turns in the same pseudo-terminal setting as korvant_bench. Prints one line
// a pair, "korvant MS dialog MS", for bench/goals_bench.sh to gather.
// Usage: korvant_startup_bench --korvant PATH --dialog PATH [--runs N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "terminal_bench.h"

int main(int argc, char** argv) {
  std::string korvant, dialog;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--korvant") == 0) korvant = argv[i + 1];
    if (std::strcmp(argv[i], "--dialog") == 0) dialog = argv[i + 1];
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  }
  if (korvant.empty() || dialog.empty() || runs < 1 || argc % 2 == 0) {
    std::fputs("usage: korvant_startup_bench --korvant PATH --dialog PATH [--runs N]\n", stderr);
    return EXIT_FAILURE;
  }
  try {
    for (int run = 0; run < runs; ++run) {
      const double korvantMs = korvant::bench::KorvantStartupMs(korvant);
      const double dialogMs = korvant::bench::DialogStartupMs(dialog);
      std::printf("korvant %.3f dialog %.3f\n", korvantMs, dialogMs);
    }
    return EXIT_SUCCESS;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvant_startup_bench: %s\n", failure.what());
    return EXIT_FAILURE;
  }
}
