#include "console/terminal/text_colors.h"

namespace korvant::console {
namespace {

constexpr int kLightGrey = 7;
constexpr int kFirstBright = 8;

}  // namespace

ColorDepth DepthForColors(int colors) {
  if (colors >= 16) return ColorDepth::kSixteen;
  if (colors >= 8) return ColorDepth::kEight;
  return ColorDepth::kMono;
}

int TerminalColor(int textColor) {
  const int c = textColor & 15;
  const int blue = c & 1, red = (c >> 2) & 1;
  return (c & 0b1010) | (blue << 2) | red;
}

TermAttr ResolveAttr(int fg, int bg, ColorDepth depth) {
  fg &= 15;
  bg &= 7;
  const bool bright = fg >= kFirstBright;
  switch (depth) {
    case ColorDepth::kSixteen:
      return TermAttr{TerminalColor(fg), TerminalColor(bg), false, false};
    case ColorDepth::kEight:
      return TermAttr{TerminalColor(fg & 7), TerminalColor(bg), bright, false};
    case ColorDepth::kMono:
      break;
  }
  // A monochrome screen shows light grey backgrounds as reverse video and
  // bright foregrounds as bold. Any other coloured background (the entry
  // fields' blue) is underlined, so that fields stand out from the labels.
  const bool reverse = bg == kLightGrey;
  return TermAttr{-1, -1, bright, reverse, bg != 0 && !reverse};
}

}  // namespace korvant::console
