// korvant_study_bench: the fit of synthetic races beside R's survival::clogit
// on the same data, and the combined model of races with odds beside it too;
// the time of the whole study, cross-validation included, and its peak
// memory, without odds and with them. Writes its section of bench/RESULTS.md.
// Usage: korvant_study_bench [--races N] [--seed S] [--work DIR] [--out FILE]
//                            [--rscript PATH] [--script FILE] [--blend-script FILE]
//                            [--commit TEXT]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "../stats.h"
#include "blend_side.h"
#include "clogit_side.h"
#include "results_section.h"
#include "study/study_parts.h"
#include "synthetic_races.h"

namespace korvant::bench {
namespace {

using Clock = std::chrono::steady_clock;

const study::SyntheticModel kModel{{6, 12, 9, 3, 5, 0, 7, -2}};
// Races with odds: a public that sees most of what the ratings hold, and
// some they miss, through noise; a few coupled entries.
const study::PublicModel kPublic{40, 0.5, 0.7, 0.4, 0.17, 0.05};
constexpr int kRuns = 3;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// In a fresh child process, so that nothing else counts: the races made, the
// whole study once; its time and the process's peak memory come back by a pipe.
StudyRun StudyInChild(std::size_t races, std::uint64_t seed, bool priced) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const Clock::time_point made = Clock::now();
    study::StudyRaces list = priced ? study::SyntheticPricedRaces(kPublic, races, seed)
                                    : study::SyntheticRaces(kModel, races, seed);
    const double makeSeconds = SecondsSince(made);
    const Clock::time_point start = Clock::now();
    const study::StudyReport report = study::RunStudy(std::move(list));
    const StudyRun run{makeSeconds, SecondsSince(start), PeakResidentKiB(), report.races,
                       report.starters};
    const ssize_t written = write(pipeEnds[1], &run, sizeof run);
    _exit(written == sizeof run ? 0 : 1);
  }
  close(pipeEnds[1]);
  StudyRun run{};
  const ssize_t got = read(pipeEnds[0], &run, sizeof run);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != sizeof run) throw std::runtime_error("the study's child process failed");
  return run;
}

std::map<std::string, std::string> Arguments(int argc, char** argv) {
  std::map<std::string, std::string> args{
      {"--races", "100000"},     {"--seed", "20261223"},
      {"--work", "build-bench"}, {"--out", "bench/RESULTS.md"},
      {"--rscript", "Rscript"},  {"--script", "bench/study/clogit.R"},
      {"--commit", "unknown"},   {"--blend-script", "bench/study/clogit_blend.R"}};
  for (int k = 1; k + 1 < argc; k += 2) {
    if (!args.count(argv[k])) throw std::invalid_argument(std::string("unknown option ") + argv[k]);
    args[argv[k]] = argv[k + 1];
  }
  if (argc % 2 == 0) throw std::invalid_argument("every option takes a value");
  return args;
}

std::vector<double> TimeFits(const study::FactorTable& table, study::FactorFit& fit) {
  std::vector<double> seconds;
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    fit = study::FitFactors(table, {});
    seconds.push_back(SecondsSince(start));
  }
  return seconds;
}

std::vector<double> TimeStudies(const study::StudyRaces& races) {
  std::vector<double> seconds;
  for (int run = 0; run < kRuns; ++run) {
    study::StudyRaces copy = races;
    const Clock::time_point start = Clock::now();
    const study::StudyReport report = study::RunStudy(std::move(copy));
    seconds.push_back(SecondsSince(start));
  }
  return seconds;
}

int Main(int argc, char** argv) {
  const auto args = Arguments(argc, argv);
  const std::size_t count = std::stoul(args.at("--races"));
  const std::uint64_t seed = std::stoull(args.at("--seed"));
  FitBench bench;
  bench.run = StudyInChild(count, seed, false);
  bench.pricedRun = StudyInChild(count, seed, true);
  const study::StudyRaces races = study::SyntheticRaces(kModel, count, seed);
  bench.studySeconds = TimeStudies(races);
  study::StudyReport unused;
  const study::FactorTable table =
      WithoutDeadHeats(study::KeepRaces(study::StudyRaces(races), unused).table);
  bench.fitSeconds = TimeFits(table, bench.fit);
  const std::string csv = args.at("--work") + "/study_races.csv";
  const std::string fitted = args.at("--work") + "/clogit_fit.csv";
  WriteRacesCsv(table, csv);
  bench.clogit = RunClogit(args.at("--rscript"), args.at("--script"), csv, fitted);
  bench.model = kModel.coefficients;
  const study::StudyRaces priced = study::SyntheticPricedRaces(kPublic, count, seed);
  bench.pricedStudySeconds = TimeStudies(priced);
  bench.blend = CompareBlend(priced, args.at("--rscript"), args.at("--blend-script"),
                             args.at("--work") + "/study_interests.csv",
                             args.at("--work") + "/clogit_blend.csv");
  const std::string section = ResultsSection(bench, args.at("--commit"));
  std::cout << section;
  ReplaceSection(args.at("--out"), section);
  return bench.clogit && AllWithinTolerance(bench) && BlendWithinTolerance(bench.blend) ? 0 : 1;
}

}  // namespace
}  // namespace korvant::bench

int main(int argc, char** argv) {
  try {
    return korvant::bench::Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "korvant_study_bench: " << e.what() << "\n";
    return 2;
  }
}
