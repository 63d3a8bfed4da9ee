/*
 * Draws into a picture that holds, for each cell, a character with colours and a separate set of
 * line directions. Lines only add direction bits, so strokes that share a cell join whatever the
 * drawing order, while text clears the bits. Row and column bounds are inclusive, and nothing here
 * clips them, so callers must stay inside the picture.
 */
#include "console/driver/picture_drawing.h"

#include "console/driver/line_glyphs.h"

namespace korvant::console {
namespace {

Cell MakeCell(char32_t ch, Colours colours) {
  return Cell{ch, static_cast<std::uint8_t>(colours.fg), static_cast<std::uint8_t>(colours.bg)};
}

void AddLines(ScreenPicture& picture, int row, int col, unsigned directions, Colours colours) {
  // The OR keeps the bits of lines already there; the cell's character becomes a blank, and its
  // colours are those of the latest line.
  picture.LinesAt(row, col) |= static_cast<std::uint8_t>(directions);
  picture.At(row, col) = MakeCell(U' ', colours);
}

}  // namespace

void FillPicture(ScreenPicture& picture, Colours colours) {
  // Starting from a fresh picture drops the old line directions along with the characters.
  picture = ScreenPicture{};
  for (auto& row : picture.cells) row.fill(MakeCell(U' ', colours));
}

void RecolourPicture(ScreenPicture& picture, int top, int left, int bottom, int right,
                     Colours colours) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      // Only the colours change: the character is put back and the line directions are not
      // touched.
      picture.At(row, col) = MakeCell(picture.At(row, col).ch, colours);
    }
  }
}

void DrawHLine(ScreenPicture& picture, int row, int left, int right, Colours colours) {
  for (int col = left; col <= right; ++col) {
    // An end cell points only inwards, so a line does not stick out past its ends. A line one cell
    // long adds no direction at all.
    const unsigned toLeft = col > left ? kLineLeft : 0;
    const unsigned toRight = col < right ? kLineRight : 0;
    AddLines(picture, row, col, toLeft | toRight, colours);
  }
}

void DrawVLine(ScreenPicture& picture, int col, int top, int bottom, Colours colours) {
  for (int row = top; row <= bottom; ++row) {
    const unsigned up = row > top ? kLineUp : 0;
    const unsigned down = row < bottom ? kLineDown : 0;
    AddLines(picture, row, col, up | down, colours);
  }
}

void DrawBox(ScreenPicture& picture, int top, int left, int bottom, int right, Colours colours) {
  DrawHLine(picture, top, left, right, colours);
  DrawHLine(picture, bottom, left, right, colours);
  // The sides reuse the corner cells. The top left corner has kLineRight (8) from the top edge and
  // gains kLineDown (2) here, making 10, which LineGlyph draws as a corner.
  DrawVLine(picture, left, top, bottom, colours);
  DrawVLine(picture, right, top, bottom, colours);
}

void PutText(ScreenPicture& picture, int row, int col, std::u32string_view chars, Colours colours) {
  for (char32_t ch : chars) {
    picture.At(row, col) = MakeCell(ch, colours);
    // Without this, a line drawn earlier would keep its directions under the text.
    picture.LinesAt(row, col) = 0;
    ++col;
  }
}

}  // namespace korvant::console
