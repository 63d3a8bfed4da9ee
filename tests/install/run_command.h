#pragma once
// Runs a shell command line for the installation and documentation tests,
// which check scripts, the completion and the installed tree from outside.

#include <string>
#include <vector>

namespace korvant::install_testing {

struct CommandResult {
  int status = -1;     // the exit status, or -1 when the command did not end normally
  std::string output;  // standard output and standard error, in the order written
};

CommandResult RunCommand(const std::string& commandLine);

// `text` as one word for /bin/sh, whatever it holds.
std::string ShellQuote(const std::string& text);

// Words sorted and joined by blanks, the form completions are compared in.
std::string SortedWords(std::vector<std::string> words);

// Runs the bash completion `script` as the shell runs it: `setup` (a cd, an
// env with variables) before bash, COMP_WORDS set to `words` (the program
// first, the word being typed last), _korvant called. On success the output
// is what COMPREPLY offers, as SortedWords; otherwise what bash wrote.
CommandResult RunCompletion(const std::string& setup, const std::string& script,
                            const std::vector<std::string>& words);

}  // namespace korvant::install_testing
