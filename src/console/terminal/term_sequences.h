#pragma once
// The control sequences of one terminal, as the renderer needs them. They come
// from the terminal description, or from the built-in ANSI set when the
// terminal type is unknown.

#include <functional>
#include <string>

namespace korvant::console {

enum class CursorStyle { kBlock, kUnderline };

struct TermSequences {
  std::function<std::string(int row, int col)> moveTo;  // 0-based
  std::function<std::string(int color)> foreground;     // terminal palette numbers
  std::function<std::string(int color)> background;
  // Moves along the cursor's row, shorter than moveTo for a near target;
  // empty where the terminal has none (column is 0-based).
  std::string cursorLeft1;
  std::function<std::string(int n)> cursorLeft;
  std::function<std::string(int n)> cursorRight;
  std::function<std::string(int col)> column;
  // Empty when the terminal cannot change the cursor's shape.
  std::function<std::string(CursorStyle)> cursorStyle;
  std::string cursorStyleReset;  // back to the terminal's own shape
  std::string attrsOff;
  std::string bold;
  std::string reverse;
  std::string underline;
  std::string clear;  // blanks the screen and homes the cursor
  std::string hideCursor;
  std::string showCursor;
  std::string bellSequence = "\a";
  int colors = 8;                      // 0 when the terminal has none
  bool showCursorResetsStyle = false;  // showing the cursor forgets its shape
  bool lastCellScrolls = false;        // writing the bottom-right cell scrolls
};

// The sequences every ANSI terminal understands: absolute moves, SGR colours
// and attributes, DECTCEM cursor visibility.
TermSequences AnsiSequences(int colors);

// DECSCUSR, the cursor-shape sequence of xterm-like terminals and tmux.
std::string DecCursorStyle(CursorStyle style);

}  // namespace korvant::console
