#pragma once
// The screen as `capture-pane -e` gives it, read back into cells with the
// terminal colours and attributes each one was drawn in.

#include <string>
#include <vector>

namespace korvant::e2e {

struct StyledCell {
  std::string ch = " ";  // UTF-8
  int fg = -1;           // terminal palette number; -1 is the terminal's own
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
};

class StyledScreen {
 public:
  explicit StyledScreen(const std::string& captured);
  // 1-based; a blank cell in the default style beyond what was captured.
  StyledCell At(int row, int col) const;
  std::string Text(int row, int col, int length) const;

 private:
  std::vector<std::vector<StyledCell>> rows_;
};

}  // namespace korvant::e2e
