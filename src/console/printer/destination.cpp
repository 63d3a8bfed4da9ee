/*
 * Turns the printer setting into a Destination and back into a name for messages; the first
 * character alone decides between file and command, and only a command's text is split into words.
 */
#include "console/printer/destination.h"

namespace korvant::console {

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

std::string Destination::Describe() const {
  if (kind == Kind::kFile) return path;
  std::string text;
  for (const auto& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

Destination ParseDestination(std::string_view text, std::string_view defaultPath) {
  Destination destination;
  if (text.empty()) {
    destination.path = defaultPath;
  } else if (text.front() == '|') {
    destination.kind = Destination::Kind::kCommand;
    destination.words = SplitCommandWords(text.substr(1));
  } else {
    destination.path = text;
  }
  return destination;
}

std::vector<std::string> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < command.size()) {
    while (pos < command.size() && IsBlank(command[pos])) ++pos;
    size_t end = pos;
    while (end < command.size() && !IsBlank(command[end])) ++end;
    // Trailing blanks leave end equal to pos, so no empty word is added: " a  b " gives just "a"
    // and "b".
    if (end > pos) words.emplace_back(command.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

}  // namespace korvant::console
