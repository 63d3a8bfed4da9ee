#pragma once
// The screen library: named pictures of the whole text screen, read from the
// library's text (its format is described at the top of krvt1.pak.txt).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace korvant::console {

// One screen's picture: every cell's character and colours, and the box lines
// that pass through a cell (LineDirection bits), drawn when it is painted.
struct ScreenPicture {
  std::array<std::array<Cell, kCols>, kRows> cells{};
  std::array<std::array<std::uint8_t, kCols>, kRows> lines{};

  Cell& At(int row, int col) { return cells[row - 1][col - 1]; }
  std::uint8_t& LinesAt(int row, int col) { return lines[row - 1][col - 1]; }
};

struct ScreenLibrary {
  std::map<std::string, ScreenPicture> screens;  // by upper-case name
  std::vector<std::string> errors;               // "line N: what is wrong"
};

// Reads a library. A faulty line is reported in errors and skipped; the rest
// of the library is still read. "{VERSION}" in a text becomes version.
ScreenLibrary ParseScreenLibrary(std::string_view text, std::string_view version);

// The picture of a screen, or nullptr when the library has no such screen.
// Screen names are matched without regard to case.
const ScreenPicture* FindScreen(const ScreenLibrary& library, std::string_view name);

std::string UpperCase(std::string_view text);

}  // namespace korvant::console
