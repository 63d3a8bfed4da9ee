// The libFuzzer entry for the command line: every input is a few argument
// vectors, one a line (arguments ended by NUL bytes), each parsed and run as
// the program would run it, one after the other in a folder of their own that
// holds a small store of three races, made afresh for each input: what one
// command writes (a card, a store) the next may read. A broken rule prints what broke and aborts,
// so that libFuzzer keeps the input as a finding.
//
// Rules: every vector ends with a status of 0, 1, 2 or 70, never an uncaught
// exception or a signal; a status other than 0 comes with words on standard
// error. The race form is not run (it needs the terminal): a vector that
// would start it is parsed only. No argument reaches outside the folder: a
// '/' in the bytes is taken as '_'.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

[[noreturn]] void Broken(const std::string& rule) {
  std::fprintf(stderr, "KORVANT command line rule broken: %s\n", rule.c_str());
  std::abort();
}

using Arguments = std::vector<std::string>;

std::vector<Arguments> CommandLinesOf(const unsigned char* data, std::size_t size) {
  constexpr std::size_t kMostLines = 4;
  constexpr std::size_t kMostArguments = 24;
  std::vector<Arguments> lines(1, Arguments(1));
  for (std::size_t k = 0; k < size; ++k) {
    const char c = static_cast<char>(data[k]);
    Arguments& args = lines.back();
    if (c == '\n') {
      if (lines.size() == kMostLines) break;
      lines.emplace_back(1);
    } else if (c == '\0') {
      if (args.size() < kMostArguments) args.emplace_back();
    } else {
      args.back() += c == '/' ? '_' : c;
    }
  }
  for (Arguments& args : lines) {
    if (args.back().empty()) args.pop_back();
  }
  return lines;
}

korvant::fuzz::CliFolder* folder = nullptr;

void Run(const Arguments& args) {
  korvant::fuzz::CommandRun run;
  try {
    run = folder->Run(args);
  } catch (const std::exception& e) {
    Broken(std::string("an uncaught exception: ") + e.what());
  } catch (...) {
    Broken("an uncaught exception");
  }
  const int status = run.status;
  if (status != 0 && status != 1 && status != 2 && status != 70)
    Broken("status " + std::to_string(status));
  if (status != 0 && run.err.empty())
    Broken("status " + std::to_string(status) + " with nothing said");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = &korvant::fuzz::StartFuzzFolder("korvant cli fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  folder->Reset();
  for (const Arguments& args : CommandLinesOf(data, size)) Run(args);
  return 0;
}
