/*
 * Runs command lines through popen and turns what comes back into text and a status. RunCompletion
 * builds a bash call from words passed through ShellQuote and gives it to RunCommand. Status 0
 * replaces the raw lines by their SortedWords form; any other status returns them unchanged.
 */
#include "install/run_command.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace korvant::install_testing {

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult result;
  // The leading exec redirects the whole shell, so in "a; b" the errors of both commands reach the
  // pipe.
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
  // A single quote closes the quoted text, stands escaped, and opens it again: it's becomes
  // 'it'\''s'.
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

std::string SortedWords(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

CommandResult RunCompletion(const std::string& setup, const std::string& script,
                            const std::vector<std::string>& words) {
  // After the shift $# counts the words alone, so two words give COMP_CWORD 1, the last.
  std::string command = setup +
                        " bash --norc --noprofile -c 'source \"$1\"; shift; "
                        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _korvant; "
                        "printf \"%s\\n\" \"${COMPREPLY[@]}\"' _ " +
                        ShellQuote(script);
  for (const std::string& word : words) command += " " + ShellQuote(word);
  CommandResult result = RunCommand(command);
  if (result.status != 0) return result;
  std::vector<std::string> offered;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    // With COMPREPLY empty, printf still prints one blank line, which is no offer.
    if (!line.empty()) offered.push_back(line);
  }
  result.output = SortedWords(std::move(offered));
  return result;
}

}  // namespace korvant::install_testing
