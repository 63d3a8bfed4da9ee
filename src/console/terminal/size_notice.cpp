#include "console/terminal/size_notice.h"

#include "console/screen.h"

namespace korvant::console {

bool FitsScreen(int cols, int rows) {
  return cols >= kCols && rows >= kRows;
}

std::string SizeNotice(int cols, int rows) {
  return "KORVANT needs a window of at least " + std::to_string(kCols) + " columns and " +
         std::to_string(kRows) + " lines. This one has " + std::to_string(cols) + " columns and " +
         std::to_string(rows) + " lines. Please enlarge it.";
}

}  // namespace korvant::console
