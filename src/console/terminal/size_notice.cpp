#include "console/terminal/size_notice.h"

#include "console/screen.h"

namespace korvant::console {

bool FitsScreen(int cols, int rows) {
  return cols >= kCols && rows >= kRows;
}

namespace {

// Breaks text at blanks into lines of at most width characters, joined by
// CR LF, so that the terminal never splits a word.
std::string WrapWords(const std::string& text, int width) {
  std::string out;
  size_t lineLength = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (lineLength > 0 && lineLength + 1 + word.size() > static_cast<size_t>(width)) {
      out += "\r\n";
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string SizeNotice(int cols, int rows) {
  return WrapWords("KORVANT needs a window of at least " + std::to_string(kCols) + " columns and " +
                       std::to_string(kRows) + " lines. This one has " + std::to_string(cols) +
                       " columns and " + std::to_string(rows) + " lines. Please enlarge it.",
                   cols);
}

}  // namespace korvant::console
