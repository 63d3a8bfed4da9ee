#pragma once
// What the command line fuzz target runs: a folder to run in, with a small
// store, and the program's commands run as its main runs them, the race
// form left out.

#include <filesystem>
#include <string>
#include <vector>

namespace korvant::fuzz {

// What one command line did: its status and what it wrote.
struct CommandRun {
  int status = 0;
  std::string out, err;  // standard output, standard error
};

// A temporary folder that is the current folder, the home and the store's
// place (KORVANT_STORE) from construction on, with the store of three races;
// removed on destruction.
class CliFolder {
 public:
  CliFolder();
  ~CliFolder();
  CliFolder(const CliFolder&) = delete;
  CliFolder& operator=(const CliFolder&) = delete;
  // Empties the folder and puts the store of three races back.
  void Reset();
  const std::filesystem::path& Store() const { return store_; }
  // RunArguments, with standard output (file descriptor 1) and standard error
  // (std::cerr) kept; an exception passes on, the outputs put back.
  CommandRun Run(const std::vector<std::string>& args) const;

 private:
  std::filesystem::path root_, run_, store_, template_, stdout_;
};

// A fuzz target's start: standard input empty and standard output going
// nowhere (standard error stays the fuzzer's), and the one folder its inputs
// run in. The folder is removed when the run ends well (libFuzzer then calls
// exit); a run that found something keeps it to look into.
CliFolder& StartFuzzFolder(const char* target);

// Parses the arguments (without the program's name) and runs them as the
// program would; the race form (no command, or open) is parsed only, with 0
// for it. Returns the exit status.
int RunArguments(const std::vector<std::string>& args);

}  // namespace korvant::fuzz
