#include "console/driver/screen_driver.h"

#include <algorithm>

#include "console/driver/builtin_library.h"
#include "console/driver/line_glyphs.h"

namespace korvant::console {
namespace {

char32_t ShownCharacter(const ScreenPicture& picture, int row, int col, bool unicode) {
  const std::uint8_t lines = picture.lines[row - 1][col - 1];
  if (lines != 0) return LineGlyph(lines, unicode);
  const char32_t ch = picture.cells[row - 1][col - 1].ch;
  return unicode ? ch : AsciiFallback(ch);
}

}  // namespace

ScreenDriver::ScreenDriver(Screen& screen, bool unicodeBoxes)
    : screen_(screen), unicodeBoxes_(unicodeBoxes) {}

void ScreenDriver::Write(std::string_view text) {
  for (const ConsolePiece& piece : stream_.Feed(text)) {
    if (const auto* command = std::get_if<DriverCommand>(&piece)) {
      Execute(*command);
    } else {
      ShowText(std::get<ConsoleText>(piece).text);
    }
  }
}

// A well-formed command with a verb the driver does not know is dropped.
void ScreenDriver::Execute(const DriverCommand& command) {
  if (command.verb == 'l' || command.verb == 'L') LoadLibrary(command.argument);
  if (command.verb == 'S' || command.verb == 's') PaintScreen(command.argument);
}

// Only the built-in library exists; any other name leaves no library loaded,
// so that later show commands change nothing.
void ScreenDriver::LoadLibrary(std::string_view name) {
  if (UpperCase(name) == UpperCase(kBuiltinLibraryName)) {
    library_ = ParseScreenLibrary(BuiltinLibraryText(), KORVANT_VERSION);
  } else {
    library_ = ScreenLibrary{};
  }
}

// Sets every cell of the screen from the picture; the cursor and the current
// colours stay as the program left them, and nothing scrolls.
void ScreenDriver::PaintScreen(std::string_view name) {
  const ScreenPicture* picture = FindScreen(library_, name);
  if (picture == nullptr) return;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const Cell& cell = picture->cells[row - 1][col - 1];
      screen_.PutCell(row, col, ShownCharacter(*picture, row, col, unicodeBoxes_), cell.fg,
                      cell.bg);
    }
  }
}

// Console output: CR goes to column 1, LF to the next row in the same column
// (scrolling on the last row), everything else is written at the cursor.
void ScreenDriver::ShowText(std::string_view text) {
  while (!text.empty()) {
    const size_t stop = std::min(text.find_first_of("\r\n"), text.size());
    if (stop > 0) screen_.Print(text.substr(0, stop));
    if (stop == text.size()) return;
    if (text[stop] == '\r') {
      screen_.Locate(screen_.GetCursor().row, 1);
    } else {
      LineFeed();
    }
    text.remove_prefix(stop + 1);
  }
}

void ScreenDriver::LineFeed() {
  const int col = screen_.GetCursor().col;
  screen_.NewLine();
  screen_.Locate(screen_.GetCursor().row, col);
}

}  // namespace korvant::console
