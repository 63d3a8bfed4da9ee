/*
 * Runs a small line editor on the screen, keeping the typed string and its echo in step key by
 * key.
 */
#include "console/line_input.h"

namespace korvant::console {

std::string ReadLine(Screen& screen, Keyboard& keyboard) {
  const bool wasVisible = screen.GetCursor().visible;
  screen.ShowCursor(true);  // where the next character goes
  std::string line;
  for (;;) {
    const std::string key = keyboard.ReadKey();
    if (key == "\r") break;
    if (key == "\b") {
      // Without this, Backspace would erase what stands before the input.
      if (line.empty()) continue;
      line.pop_back();
      const Cursor at = screen.GetCursor();
      screen.Locate(at.row, at.col - 1);
      screen.Print(" ");
      screen.Locate(at.row, at.col - 1);
      continue;
    }
    const bool printable = key.size() == 1 && key[0] >= 32 && key[0] <= 126;
    // Characters are refused once the cursor reaches the last column, so Backspace can step left
    // along the same row.
    if (!printable || screen.GetCursor().col >= kCols) continue;
    line += key;
    screen.Print(key);
  }
  screen.NewLine();
  screen.ShowCursor(wasVisible);
  return line;
}

}  // namespace korvant::console
