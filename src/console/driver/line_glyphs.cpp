#include "console/driver/line_glyphs.h"

#include <array>

namespace korvant::console {
namespace {

constexpr std::uint8_t kVertical = kLineUp | kLineDown;
constexpr std::uint8_t kHorizontal = kLineLeft | kLineRight;

// Indexed by the direction bits: up 1, down 2, left 4, right 8.
constexpr auto kUnicodeLines = std::to_array<char32_t>({
    U' ', U'\u2502', U'\u2502', U'\u2502',       // -, U, D, UD
    U'\u2500', U'\u2518', U'\u2510', U'\u2524',  // L, UL, DL, UDL
    U'\u2500', U'\u2514', U'\u250C', U'\u251C',  // R, UR, DR, UDR
    U'\u2500', U'\u2534', U'\u252C', U'\u253C',  // LR, ULR, DLR, UDLR
});
static_assert(kUnicodeLines.size() == 16, "one glyph for each set of four direction bits");

char32_t AsciiLine(std::uint8_t directions) {
  if (directions == 0) return U' ';
  if ((directions & kVertical) == 0) return U'-';
  if ((directions & kHorizontal) == 0) return U'|';
  return U'+';
}

}  // namespace

char32_t LineGlyph(std::uint8_t directions, bool unicode) {
  directions &= 15;
  return unicode ? kUnicodeLines[directions] : AsciiLine(directions);
}

char32_t AsciiFallback(char32_t ch) {
  if (ch < 0x80) return ch;
  if (ch >= 0x2500 && ch <= 0x257F) {  // the box-drawing block
    for (std::uint8_t d = 1; d < 16; ++d) {
      if (kUnicodeLines[d] == ch) return AsciiLine(d);
    }
    return U'+';
  }
  if (ch >= 0x2580 && ch <= 0x259F) return U'#';  // block elements
  return U'?';
}

}  // namespace korvant::console
