// korvant_bench: measures korvant beside dialog --form and writes the tables.
// Usage: korvant_bench --korvant PATH --dialog PATH [--out FILE] [--rounds N]
//        [--startup-runs N] [--engine-runs N] [--commit TEXT] [--step-log FILE]

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine_bench.h"
#include "report.h"
#include "terminal_bench.h"

namespace {

using Args = std::map<std::string, std::string>;

// Options land in a map over the defaults, so when one is given twice the last value wins.
// --korvant, --dialog and --step-log have no default, and counting their keys tells whether they
// were given.
Args ParseArgs(int argc, char** argv) {
  Args args{{"--out", "bench/RESULTS.md"},
            {"--rounds", "2"},
            {"--startup-runs", "25"},
            {"--engine-runs", "200"},
            {"--commit", "unknown"}};
  const std::set<std::string> known{"--korvant",      "--dialog",      "--out",    "--rounds",
                                    "--startup-runs", "--engine-runs", "--commit", "--step-log"};
  // The program name plus pairs of option and value make an odd argc: "korvant_bench --korvant A
  // --dialog B" gives 5. An even count means that some option lacks its value.
  bool wellFormed = argc % 2 == 1;
  for (int i = 1; wellFormed && i + 1 < argc; i += 2) {
    // An unknown option ends the loop through its condition. Its pair is still stored below, but
    // the throw then discards the whole map.
    wellFormed = known.count(argv[i]) != 0;
    args[argv[i]] = argv[i + 1];
  }
  if (!wellFormed || args.count("--korvant") == 0 || args.count("--dialog") == 0) {
    throw std::invalid_argument(
        "usage: korvant_bench --korvant PATH --dialog PATH [--out FILE] [--rounds N]\n"
        "       [--startup-runs N] [--engine-runs N] [--commit TEXT] [--step-log FILE]");
  }
  return args;
}

// Start-ups taken in turns, so that whatever else the machine does falls on both.
void TimeStartups(const Args& args, korvant::bench::Round& round) {
  const int runs = std::stoi(args.at("--startup-runs"));
  // Each turn adds one sample to both lists, so the two medians rest on equally many start-ups. A
  // count of zero leaves both lists empty.
  for (int run = 0; run < runs; ++run) {
    round.korvantStartupMs.push_back(korvant::bench::KorvantStartupMs(args.at("--korvant")));
    round.dialogStartupMs.push_back(korvant::bench::DialogStartupMs(args.at("--dialog")));
  }
}

// Measures one round in three phases: start-ups, one full session of each program, then the engine
// alone. Any exception passes through to main, which then writes no report, not even for rounds
// already done.
korvant::bench::Round RunRound(const Args& args, int number) {
  namespace kb = korvant::bench;
  kb::Round round;
  std::fprintf(stderr, "round %d: start-up\n", number);
  TimeStartups(args, round);
  std::fprintf(stderr, "round %d: sessions in the terminal\n", number);
  round.korvant = kb::KorvantSession(args.at("--korvant"), "/dev/null");
  round.dialog = kb::DialogSession(args.at("--dialog"));
  // Sessions that failed may have stopped early, and their byte counts would not be comparable, so
  // the round is given up before the engine is timed.
  if (round.korvant.exitStatus != 0 || round.dialog.exitStatus != 0) {
    throw std::runtime_error("a program did not end with status 0");
  }
  std::fprintf(stderr, "round %d: engine\n", number);
  round.engine = kb::TimeEngine(std::stoi(args.at("--engine-runs")));
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Args args = ParseArgs(argc, argv);
    std::vector<korvant::bench::Round> rounds;
    // Rounds count from 1 for the progress messages. With --rounds 0 the vector stays empty and
    // the report holds only its heading and the machine. Text that is no number makes std::stoi
    // throw, which the handler below turns into a message and a failure status.
    for (int r = 1; r <= std::stoi(args.at("--rounds")); ++r) rounds.push_back(RunRound(args, r));
    const auto machine = korvant::bench::DescribeMachine(args.at("--dialog"), args.at("--commit"));
    const std::string report = korvant::bench::FormatReport(machine, rounds);
    // The progress messages of this file go to stderr, so redirecting stdout keeps them out of the
    // report.
    std::fputs(report.c_str(), stdout);
    std::ofstream(args.at("--out")) << report;
    // The log covers the first round only, and front() needs at least one round to exist.
    if (args.count("--step-log") != 0 && !rounds.empty()) {
      std::ofstream log(args.at("--step-log"));
      log << "korvant\n" << korvant::bench::StepLog(rounds.front().korvant);
      log << "dialog --form\n" << korvant::bench::StepLog(rounds.front().dialog);
    }
    return EXIT_SUCCESS;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvant_bench: %s\n", failure.what());
    return EXIT_FAILURE;
  }
}
