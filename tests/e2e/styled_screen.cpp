/*
 * Turns captured terminal text with its escape sequences into rows of cells that tests look up by
 * position. The constructor splits the text at newlines and parses the lines in order with one
 * running style: colour and attribute sequences change that style, and every character takes a
 * copy of it. Lookups beyond the captured rows or cells give a default cell, so callers need no
 * bounds checks.
 */
#include "e2e/styled_screen.h"

#include <cstddef>
#include <sstream>

namespace korvant::e2e {
namespace {

// An empty item counts as 0, so "1;;4" gives 1, 0, 4. An empty body gives a single 0, which makes
// a bare ESC[m a full reset.
std::vector<int> SgrParams(const std::string& body) {
  std::vector<int> params;
  std::stringstream in(body);
  for (std::string item; std::getline(in, item, ';');) {
    params.push_back(item.empty() ? 0 : std::stoi(item));
  }
  if (params.empty()) params.push_back(0);
  return params;
}

// Moves i onto the last argument so that ApplySgr does not read the arguments as codes of their
// own: 38;5;12 sets color to 12 and leaves i on the 12, which the loop then steps past.
void ApplyExtendedColor(const std::vector<int>& p, std::size_t& i, int& color) {
  if (i + 2 < p.size() && p[i + 1] == 5) {
    color = p[i + 2];
    i += 2;
  } else if (i + 4 < p.size() && p[i + 1] == 2) {
    i += 4;  // direct colour: not one of the palette's
  }
}

// Codes apply from left to right, so a 0 drops whatever came before it. The bright codes continue
// the palette at 8: 94 gives 12. Codes not listed change nothing.
void ApplySgr(const std::vector<int>& p, StyledCell& style) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0)
      style = StyledCell{};
    else if (n == 1)
      style.bold = true;
    else if (n == 22)
      style.bold = false;
    else if (n == 7)
      style.reverse = true;
    else if (n == 27)
      style.reverse = false;
    else if (n == 4)
      style.underline = true;
    else if (n == 24)
      style.underline = false;
    else if (n >= 30 && n <= 37)
      style.fg = n - 30;
    else if (n == 38)
      ApplyExtendedColor(p, i, style.fg);
    else if (n == 39)
      style.fg = -1;
    else if (n >= 40 && n <= 47)
      style.bg = n - 40;
    else if (n == 48)
      ApplyExtendedColor(p, i, style.bg);
    else if (n == 49)
      style.bg = -1;
    else if (n >= 90 && n <= 97)
      style.fg = n - 90 + 8;
    else if (n >= 100 && n <= 107)
      style.bg = n - 100 + 8;
  }
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

std::vector<StyledCell> ParseLine(const std::string& line, StyledCell& style) {
  std::vector<StyledCell> cells;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const std::size_t end =
          line.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      // A sequence without a final letter ends the line; the cells read so far are kept.
      if (end == std::string::npos) break;
      if (line[end] == 'm') ApplySgr(SgrParams(line.substr(i + 2, end - i - 2)), style);
      i = end + 1;
      continue;
    }
    const std::size_t length = Utf8Length(static_cast<unsigned char>(line[i]));
    StyledCell cell = style;
    cell.ch = line.substr(i, length);
    cells.push_back(cell);
    i += length;
  }
  return cells;
}

}  // namespace

StyledScreen::StyledScreen(const std::string& captured) {
  std::stringstream in(captured);
  StyledCell style;  // capture-pane carries the style on from line to line
  for (std::string line; std::getline(in, line);) rows_.push_back(ParseLine(line, style));
}

StyledCell StyledScreen::At(int row, int col) const {
  if (row < 1 || row > static_cast<int>(rows_.size())) return {};
  const auto& cells = rows_[row - 1];
  if (col < 1 || col > static_cast<int>(cells.size())) return {};
  return cells[col - 1];
}

std::string StyledScreen::Text(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length; ++c) text += At(row, c).ch;
  return text;
}

}  // namespace korvant::e2e
