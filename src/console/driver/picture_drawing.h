#pragma once
// Drawing into a screen picture while the library is read. The callers have
// checked that every position lies on the screen.

#include <string_view>

#include "console/driver/screen_library.h"

namespace korvant::console {

struct Colours {
  int fg = 7;
  int bg = 0;
};

// Blanks every cell and removes every line.
void FillPicture(ScreenPicture& picture, Colours colours);
// Recolours the cells of a rectangle; characters and lines stay.
void RecolourPicture(ScreenPicture& picture, int top, int left, int bottom, int right,
                     Colours colours);
// Lines join the lines already in the cells they pass.
void DrawHLine(ScreenPicture& picture, int row, int left, int right, Colours colours);
void DrawVLine(ScreenPicture& picture, int col, int top, int bottom, Colours colours);
void DrawBox(ScreenPicture& picture, int top, int left, int bottom, int right, Colours colours);
// Characters replace whatever the cells held, lines included.
void PutText(ScreenPicture& picture, int row, int col, std::u32string_view chars, Colours colours);

}  // namespace korvant::console
