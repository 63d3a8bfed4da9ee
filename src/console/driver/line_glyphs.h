#pragma once
// Box lines are kept per cell as the directions a line leaves the cell in, so
// that crossing and meeting lines join into corners, tees and crosses.

#include <cstdint>

namespace korvant::console {

enum LineDirection : std::uint8_t {
  kLineUp = 1,
  kLineDown = 2,
  kLineLeft = 4,
  kLineRight = 8,
};

// The character that draws a cell's lines: a Unicode line-drawing character,
// or '-', '|' and '+' on a terminal that has none. 0 gives a blank.
char32_t LineGlyph(std::uint8_t directions, bool unicode);

// What a terminal without Unicode shows for a character of the library:
// ASCII stays, line-drawing characters become '-', '|' or '+', blocks '#'.
char32_t AsciiFallback(char32_t ch);

}  // namespace korvant::console
