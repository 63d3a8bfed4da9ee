// korvant_saving_bench: what keeping the race while it is typed costs.
// Usage: korvant_saving_bench --korvant PATH [--runs N] [--rounds N] [--commit TEXT]
// Prints the "Saving while typing" section of bench/RESULTS.md.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "saving_bench.h"

namespace {

// Starts from the defaults and lets each given pair replace one; when an option is repeated, the
// last value wins. Values stay text here and are converted in main.
std::map<std::string, std::string> ParseArgs(int argc, char** argv) {
  std::map<std::string, std::string> args{
      {"--runs", "50"}, {"--rounds", "3"}, {"--commit", "unknown"}};
  // The program name plus whole pairs makes argc odd, so an even count means an option without a
  // value.
  bool wellFormed = argc % 2 == 1;
  for (int i = 1; wellFormed && i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    wellFormed =
        name == "--korvant" || name == "--runs" || name == "--rounds" || name == "--commit";
    args[name] = argv[i + 1];
  }
  // --korvant has no default, so its absence from the map shows that it was not given.
  if (!wellFormed || args.count("--korvant") == 0) {
    throw std::invalid_argument(
        "usage: korvant_saving_bench --korvant PATH [--runs N] [--rounds N] [--commit TEXT]");
  }
  return args;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  namespace kb = korvant::bench;
  try {
    const auto args = ParseArgs(argc, argv);
    std::vector<kb::SavingTiming> rounds;
    // std::stoi throws on text that is not a number, and the handler below turns that into a
    // message and a failing exit status.
    for (int r = 1; r <= std::stoi(args.at("--rounds")); ++r) {
      std::fprintf(stderr, "saving bench: round %d, headless runs\n", r);
      rounds.push_back(kb::TimeSaving(std::stoi(args.at("--runs"))));
    }
    std::fprintf(stderr, "saving bench: the binary in a terminal, with and without the store\n");
    const kb::SavingBytes bytes = kb::CompareSavingBytes(args.at("--korvant"));
    // The section is printed only after all measuring has succeeded. Progress goes to stderr, so
    // redirected output holds nothing but Markdown.
    std::fputs(kb::SavingSection(rounds, bytes, UtcNow(), args.at("--commit")).c_str(), stdout);
    return EXIT_SUCCESS;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvant_saving_bench: %s\n", failure.what());
    return EXIT_FAILURE;
  }
}
