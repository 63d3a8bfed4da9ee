#pragma once
// Runs a program the way a shell would, for the tests of the real binary:
// arguments as given, only the environment given, standard input from a
// file, standard output and error captured.

#include <string>
#include <vector>

namespace korvant::test_support {

struct ProgramRun {
  int status = -1;  // the exit status, 128 + the signal's number when a signal ended it
  std::string out, err;
};

struct ProgramCall {
  std::vector<std::string> args;  // after the program's path
  std::vector<std::string> env;   // "NAME=value", the whole environment
  std::string input = "/dev/null";
  int stdoutFd = -1;  // when given, standard output goes there and `out` stays empty
};

ProgramRun RunProgram(const std::string& program, const ProgramCall& call);

}  // namespace korvant::test_support
