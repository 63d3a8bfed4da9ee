#include "install/run_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace korvant::install_testing {

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult result;
  FILE* pipe = popen(("exec 2>&1; " + commandLine).c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> chunk;
  size_t got = 0;
  while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    result.output.append(chunk.data(), got);
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

}  // namespace korvant::install_testing
