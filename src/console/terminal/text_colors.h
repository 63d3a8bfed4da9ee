#pragma once
// How the sixteen text-mode colours appear on a terminal: the palette map and
// the attributes that stand in for colours on terminals with fewer of them.

namespace korvant::console {

// How many colours the terminal shows: none (attributes only), the eight base
// colours (bright ones through bold) or at least sixteen.
enum class ColorDepth { kMono, kEight, kSixteen };

ColorDepth DepthForColors(int colors);

// The terminal palette number of a text-mode colour (0-15). Terminal palettes
// order the base colours red-green-yellow-blue where text mode has
// blue-green-cyan-red, so blue and red, and cyan and brown, trade places.
int TerminalColor(int textColor);

// What a cell's colours become on the terminal; -1 means the terminal's own.
struct TermAttr {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const TermAttr&, const TermAttr&) = default;
};

TermAttr ResolveAttr(int fg, int bg, ColorDepth depth);

}  // namespace korvant::console
