/*
 * Keeps a grid of cells that text fills through PutChar, which moves the cursor and leaves
 * wrapping to NewLine, and that in turn scrolls on the last row. Rows and columns are 1-based in
 * calls and in cursor_, so indexing cells_ subtracts one. PutChar and ScrollUp do not raise
 * revision_ themselves; the public methods that use them do.
 */
#include "console/screen.h"

#include <algorithm>

namespace korvant::console {

Screen::Screen() {
  Clear();
}

void Screen::SetColor(int fg, int bg, int border) {
  fg_ = fg & 15;
  bg_ = bg & 7;
  border_ = border & 15;
}

void Screen::Clear() {
  for (auto& row : cells_)
    row.fill(Cell{U' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  cursor_.row = cursor_.col = 1;
  pendingWrap_ = false;
  ++revision_;
}

// Positions out of range are pulled to the nearest edge: 0, 99 becomes 1, 80. Dropping the pending
// wrap makes the next character land here, not on the row below.
void Screen::Locate(int row, int col) {
  cursor_.row = std::clamp(row, 1, kRows);
  cursor_.col = std::clamp(col, 1, kCols);
  pendingWrap_ = false;
  ++revision_;
}

void Screen::ShowCursor(bool visible) {
  cursor_.visible = visible;
  ++revision_;
}

void Screen::SetCursorShape(int start, int stop) {
  cursor_.shapeStart = start;
  cursor_.shapeStop = stop;
  ++revision_;
}

void Screen::ScrollUp() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(Cell{U' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
}

void Screen::NewLine() {
  pendingWrap_ = false;
  cursor_.col = 1;
  if (cursor_.row == kRows) {
    ScrollUp();
  } else {
    ++cursor_.row;
  }
  ++revision_;
}

void Screen::PutChar(char32_t ch) {
  if (pendingWrap_) NewLine();
  cells_[cursor_.row - 1][cursor_.col - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  if (cursor_.col == kCols) {
    // The wrap waits for the next character, so a full 80-column line followed by NewLine moves
    // down one row, not two.
    pendingWrap_ = true;
  } else {
    ++cursor_.col;
  }
}

void Screen::Print(std::string_view text) {
  // Without the cast a byte such as 0xE9 would be sign-extended where char is signed, and not
  // become U+00E9.
  for (char c : text) PutChar(static_cast<unsigned char>(c));
  ++revision_;
}

void Screen::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
}

void Screen::MoveToColumn(int col) {
  // After a write in column 80 the cursor's col is still 80, so pendingWrap_ is what sends even
  // MoveToColumn(80) to the next row.
  col = std::clamp(col, 1, kCols);
  if (pendingWrap_ || cursor_.col > col)
    NewLine();  // a column behind the cursor is on the next row
  while (cursor_.col < col) PutChar(U' ');
  ++revision_;
}

void Screen::PutCell(int row, int col, char32_t ch, int fg, int bg) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cells_[row - 1][col - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7)};
  ++revision_;
}

const Cell& Screen::At(int row, int col) const {
  return cells_[std::clamp(row, 1, kRows) - 1][std::clamp(col, 1, kCols) - 1];
}

std::string Screen::RowText(int row) const {
  std::string out;
  for (const Cell& cell : cells_[std::clamp(row, 1, kRows) - 1]) AppendUtf8(out, cell.ch);
  return out;
}

std::string Screen::Text() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) out += '\n';
    out += RowText(row);
  }
  return out;
}

// U+00E9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace korvant::console
