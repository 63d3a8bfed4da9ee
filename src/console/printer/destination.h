#pragma once
// Where the printer's lines go: a file the lines are appended to, or a
// command that receives them on its standard input.

#include <string>
#include <string_view>
#include <vector>

namespace korvant::console {

struct Destination {
  enum class Kind { kFile, kCommand };
  Kind kind = Kind::kFile;
  std::string path;                // kFile: the file the lines are appended to
  std::vector<std::string> words;  // kCommand: the program and its arguments

  // How the destination is named to the user: the path, or the command's
  // words joined by single blanks.
  std::string Describe() const;
};

// "" means the default file, "|command words" a command, anything else a path.
Destination ParseDestination(std::string_view text, std::string_view defaultPath);

// Splits a command into words on blanks and tabs. There is deliberately no
// shell here: no quoting, escapes, globbing or variables, so a destination
// taken from the command line or the environment can never run more than the
// one program it names.
std::vector<std::string> SplitCommandWords(std::string_view command);

}  // namespace korvant::console
