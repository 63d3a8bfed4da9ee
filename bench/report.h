#pragma once
// The benchmark's findings as a Markdown page: the machine, one table per
// round, the targets and the escape sequences of single steps.

#include <string>
#include <vector>

#include "engine_bench.h"
#include "terminal_bench.h"

namespace korvant::bench {

struct Machine {
  std::string date;  // UTC, ISO 8601
  std::string cpuModel;
  unsigned cores = 0;
  std::string kernel;
  std::string ncurses;
  std::string dialog;  // dialog --version
  std::string commit;  // what was measured
};

struct Round {
  std::vector<double> korvantStartupMs;
  std::vector<double> dialogStartupMs;
  Session korvant;
  Session dialog;
  EngineTiming engine;
};

Machine DescribeMachine(const std::string& dialogPath, const std::string& commit);

std::string FormatReport(const Machine& machine, const std::vector<Round>& rounds);

// Every step of a session, one a line: its number, name, byte count and bytes.
std::string StepLog(const Session& session);

}  // namespace korvant::bench
