/*
 * Checks how text-mode colours are turned into terminal colours, and what replaces them as the
 * terminal offers fewer: bold for bright colours at eight, attributes alone on monochrome.
 */
#include "console/terminal/text_colors.h"

#include <gtest/gtest.h>

#include <array>

namespace korvant::console {
namespace {

// Text-mode colour -> terminal palette: black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones.
constexpr std::array<int, 16> kPalette{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Both orders use one bit each for red, green and blue, but with red and blue swapped; the bright
// bit stays. Yellow, 14 or 1110 in binary, becomes 1011, which is 11.
TEST(TextColors, EachTextModeColourLandsOnTheSameColourOfTheTerminal) {
  for (int c = 0; c < 16; ++c) EXPECT_EQ(TerminalColor(c), kPalette[c]) << "colour " << c;
}

TEST(TextColors, SixteenColourTerminalsShowColoursAsTheyAre) {
  EXPECT_EQ(ResolveAttr(14, 1, ColorDepth::kSixteen), (TermAttr{11, 4, false, false}));
  EXPECT_EQ(ResolveAttr(0, 7, ColorDepth::kSixteen), (TermAttr{0, 7, false, false}));
}

TEST(TextColors, EightColourTerminalsShowBrightColoursInBold) {
  // Yellow 14 maps to 11, which is 8 above the plain colour 3, so it is sent as 3 with bold. Brown
  // 6 maps to 3 as well and differs only in having no bold.
  EXPECT_EQ(ResolveAttr(14, 1, ColorDepth::kEight), (TermAttr{3, 4, true, false}));
  EXPECT_EQ(ResolveAttr(12, 0, ColorDepth::kEight), (TermAttr{1, 0, true, false}));
  EXPECT_EQ(ResolveAttr(6, 3, ColorDepth::kEight), (TermAttr{3, 6, false, false}));
}

TEST(TextColors, MonochromeStandsInAttributesForColours) {
  // Reverse for light grey backgrounds, bold for bright, underline for any
  // other coloured background such as the entry fields' blue.
  EXPECT_EQ(ResolveAttr(0, 7, ColorDepth::kMono), (TermAttr{-1, -1, false, true, false}));
  // -1 stands for no colour sent.
  EXPECT_EQ(ResolveAttr(15, 1, ColorDepth::kMono), (TermAttr{-1, -1, true, false, true}));
  EXPECT_EQ(ResolveAttr(7, 0, ColorDepth::kMono), (TermAttr{-1, -1, false, false, false}));
  EXPECT_EQ(ResolveAttr(11, 0, ColorDepth::kMono), (TermAttr{-1, -1, true, false, false}));
  EXPECT_EQ(ResolveAttr(10, 7, ColorDepth::kMono), (TermAttr{-1, -1, true, true, false}));
  EXPECT_EQ(ResolveAttr(7, 4, ColorDepth::kMono), (TermAttr{-1, -1, false, false, true}));
  // The same pair that is underlined on monochrome needs no underline where the blue background
  // itself can be shown.
  EXPECT_FALSE(ResolveAttr(15, 1, ColorDepth::kEight).underline);
  EXPECT_FALSE(ResolveAttr(15, 1, ColorDepth::kSixteen).underline);
}

TEST(TextColors, DepthFollowsTheTerminalsColourCount) {
  EXPECT_EQ(DepthForColors(0), ColorDepth::kMono);
  // Two colours are too few for the eight-colour palette, so they count as monochrome.
  EXPECT_EQ(DepthForColors(2), ColorDepth::kMono);
  EXPECT_EQ(DepthForColors(8), ColorDepth::kEight);
  EXPECT_EQ(DepthForColors(16), ColorDepth::kSixteen);
  EXPECT_EQ(DepthForColors(256), ColorDepth::kSixteen);
}

}  // namespace
}  // namespace korvant::console
