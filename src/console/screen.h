#pragma once
// The text screen: 80 x 25 cells of a character and its colours, the cursor and
// the current colours. It knows nothing about terminals; a backend shows it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvant::console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;  // 0-15, text-mode colour numbers
  std::uint8_t bg = 0;  // 0-7
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Cursor {
  int row = 1;  // 1-based
  int col = 1;
  bool visible = true;
  int shapeStart = 6;  // scan lines of the character cell
  int shapeStop = 7;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

class Screen {
 public:
  Screen();

  // Current colours; every later write uses them.
  void SetColor(int fg, int bg, int border);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  int Border() const { return border_; }

  // Blanks the whole screen in the current colours; the cursor goes to 1, 1.
  void Clear();

  void Locate(int row, int col);
  void ShowCursor(bool visible);
  void SetCursorShape(int start, int stop);
  const Cursor& GetCursor() const { return cursor_; }

  // Writes text at the cursor like a console: each byte is one character,
  // the cursor moves on, a write past column 80 wraps to the next row and a
  // wrap or line end on row 25 scrolls the screen up by one row.
  void Print(std::string_view text);
  void PrintLine(std::string_view text);  // Print, then a line end
  void NewLine();
  // Writes blanks from the cursor up to the column before col.
  void MoveToColumn(int col);

  // Paints one cell without moving the cursor (the screen driver's pictures).
  void PutCell(int row, int col, char32_t ch, int fg, int bg);

  const Cell& At(int row, int col) const;
  // The characters of one row (UTF-8), or of the whole screen, rows joined by '\n'.
  std::string RowText(int row) const;
  std::string Text() const;

  // Counts every change; a backend compares it to know whether to render.
  std::uint64_t Revision() const { return revision_; }

 private:
  void PutChar(char32_t ch);
  void ScrollUp();

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  Cursor cursor_{};
  bool pendingWrap_ = false;  // a character was written in column 80
  int fg_ = 7, bg_ = 0, border_ = 0;
  std::uint64_t revision_ = 0;
};

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace korvant::console
