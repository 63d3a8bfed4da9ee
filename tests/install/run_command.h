#pragma once
// Runs a shell command line for the installation and documentation tests,
// which check scripts, the completion and the installed tree from outside.

#include <string>

namespace korvant::install_testing {

struct CommandResult {
  int status = -1;     // the exit status, or -1 when the command did not end normally
  std::string output;  // standard output and standard error, in the order written
};

CommandResult RunCommand(const std::string& commandLine);

// `text` as one word for /bin/sh, whatever it holds.
std::string ShellQuote(const std::string& text);

}  // namespace korvant::install_testing
