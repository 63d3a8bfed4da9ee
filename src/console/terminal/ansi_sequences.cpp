/*
 * Builds the escape sequences a FrameRenderer sends to an ANSI terminal; positions come in 0-based
 * and go out 1-based, so moveTo(0, 0) names row 1, column 1. DecCursorStyle stands apart:
 * AnsiSequences does not set cursorStyle.
 */
#include "console/terminal/term_sequences.h"

namespace korvant::console {
namespace {

std::string Csi(const std::string& body) {
  return "\x1b[" + body;
}

// Colour 12 on base 30 gives 30 + 60 + 4 = 94.
std::string SgrColor(int base, int color) {
  // Colours 8-15 are the bright range 90-97 / 100-107 of the same terminals.
  const int code = color < 8 ? base + color : base + 60 + (color - 8);
  return Csi(std::to_string(code) + "m");
}

}  // namespace

TermSequences AnsiSequences(int colors) {
  TermSequences seq;
  seq.moveTo = [](int row, int col) {
    return Csi(std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H");
  };
  seq.foreground = [](int color) { return SgrColor(30, color); };
  seq.background = [](int color) { return SgrColor(40, color); };
  seq.cursorLeft1 = std::string(1, '\b');
  seq.cursorLeft = [](int n) { return Csi(std::to_string(n) + "D"); };
  seq.cursorRight = [](int n) { return Csi(std::to_string(n) + "C"); };
  seq.column = [](int col) { return Csi(std::to_string(col + 1) + "G"); };
  seq.attrsOff = Csi("m");
  seq.bold = Csi("1m");
  seq.reverse = Csi("7m");
  seq.underline = Csi("4m");
  // Erasing does not move the cursor, so the move home is sent too; the renderer counts on being
  // at 0, 0 after a clear.
  seq.clear = Csi("H") + Csi("2J");
  seq.hideCursor = Csi("?25l");
  seq.showCursor = Csi("?25h");
  seq.colors = colors;
  return seq;
}

std::string DecCursorStyle(CursorStyle style) {
  // Blinking, like the hardware cursor: 1 is a block, 3 an underline.
  return Csi(style == CursorStyle::kBlock ? "1 q" : "3 q");
}

}  // namespace korvant::console
