#include "console/terminal/frame_renderer.h"

#include <gtest/gtest.h>

#include <regex>

namespace korvant::console {
namespace {

constexpr std::string_view kClear = "\x1b[H\x1b[2J";
constexpr std::string_view kBlockCursor = "\x1b[1 q";
constexpr std::string_view kUnderlineCursor = "\x1b[3 q";

TermSequences XtermLike(int colors = 256) {
  TermSequences seq = AnsiSequences(colors);
  seq.cursorStyle = DecCursorStyle;
  return seq;
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A race-form-like screen: a date field in white on blue, the cursor in it.
struct FieldScreen : ::testing::Test {
  FieldScreen() {
    screen.SetColor(15, 1, 0);
    screen.Locate(4, 8);
    screen.Print("  /  /  ");
    screen.Locate(6, 20);
    screen.Print("     ");
    screen.Locate(4, 8);
    renderer.Render(screen);
  }
  Screen screen;
  FrameRenderer renderer{XtermLike()};
};

TEST_F(FieldScreen, NothingChangedSendsNothing) {
  EXPECT_EQ(renderer.Render(screen), "");
}

TEST_F(FieldScreen, TypedCharacterSendsOnlyItself) {
  screen.Print("1");
  // The last cell painted was in the default colours, so the field's come first.
  EXPECT_EQ(renderer.Render(screen), "\x1b[97m\x1b[44m1");
  screen.Print("2");
  EXPECT_EQ(renderer.Render(screen), "2");
}

TEST_F(FieldScreen, MoveToAnotherFieldIsOneCursorMove) {
  screen.Locate(6, 20);
  EXPECT_EQ(renderer.Render(screen), "\x1b[6;20H");
}

TEST_F(FieldScreen, ChangedCellsInOneColourSetItOnce) {
  screen.Locate(4, 8);
  screen.Print("12");
  screen.Locate(6, 20);
  screen.Print("ABC");
  const std::string out = renderer.Render(screen);
  EXPECT_EQ(Count(out, "\x1b[97m"), 1u) << out;
  EXPECT_EQ(Count(out, "\x1b[44m"), 1u) << out;
}

TEST_F(FieldScreen, ShortGapIsRewrittenInsteadOfAMove) {
  screen.Locate(4, 8);
  screen.Print("1");
  renderer.Render(screen);
  screen.Locate(4, 11);
  screen.Print("2");  // columns 9 and 10 stay as they are
  EXPECT_EQ(renderer.Render(screen), " /2");
}

TEST_F(FieldScreen, CursorShapeIsSentOnlyWhenItChanges) {
  screen.SetCursorShape(3, 7);  // insert
  EXPECT_EQ(renderer.Render(screen), kBlockCursor);
  screen.SetCursorShape(3, 7);
  EXPECT_EQ(renderer.Render(screen), "");
  screen.SetCursorShape(6, 7);  // overwrite
  EXPECT_EQ(renderer.Render(screen), kUnderlineCursor);
}

// From the cursor in the date field (row 4, column 8) to another place on the
// same row: whichever of backspaces, a relative move or a column move is
// shortest, never longer than the absolute move.
TEST_F(FieldScreen, MoveAlongTheRowTakesTheShortestSequence) {
  struct Case {
    int col;
    std::string_view bytes;
  };
  for (const Case& c : {Case{7, "\b"}, Case{5, "\b\b\b"}, Case{3, "\x1b[5D"}, Case{30, "\x1b[22C"},
                        Case{80, "\x1b[72C"}}) {
    screen.Locate(4, c.col);
    EXPECT_EQ(renderer.Render(screen), c.bytes) << "to column " << c.col;
    screen.Locate(4, 8);
    renderer.Render(screen);
  }
}

// Enter after one digit in a rating: the field is shown again right-aligned
// and the cursor goes on to the next rating of the row.
TEST(FrameRenderer, RatingReformattedAndNextFieldCostSevenBytes) {
  Screen screen;
  FrameRenderer renderer(XtermLike());
  screen.SetColor(15, 1, 0);
  screen.Locate(10, 33);
  screen.Print(" 0");
  renderer.Render(screen);
  screen.Locate(10, 33);
  screen.Print("2");  // typed over the blank: the field shows 20
  renderer.Render(screen);
  screen.Locate(10, 33);
  screen.Print(" 2");
  screen.Locate(10, 41);
  EXPECT_EQ(renderer.Render(screen), "\b 2\x1b[6C");
}

TEST(CursorStyle, InsertIsATallBlockAndOverwriteAnUnderlineOnBothDisplays) {
  EXPECT_EQ(StyleForScanLines(3, 7), CursorStyle::kBlock);
  EXPECT_EQ(StyleForScanLines(7, 12), CursorStyle::kBlock);
  EXPECT_EQ(StyleForScanLines(6, 7), CursorStyle::kUnderline);
  EXPECT_EQ(StyleForScanLines(11, 12), CursorStyle::kUnderline);
}

TEST_F(FieldScreen, HiddenCursorIsHiddenOnceAndNotMoved) {
  screen.ShowCursor(false);
  screen.Locate(25, 1);
  EXPECT_EQ(renderer.Render(screen), "\x1b[?25l");
  screen.Locate(24, 1);
  EXPECT_EQ(renderer.Render(screen), "");
  screen.Locate(6, 20);
  screen.ShowCursor(true);
  EXPECT_EQ(renderer.Render(screen), "\x1b[6;20H\x1b[?25h");
}

TEST(FrameRenderer, FirstFrameClearsAndPaintsEveryCell) {
  Screen screen;
  screen.Locate(25, 1);
  screen.Print("bottom");
  FrameRenderer renderer(XtermLike());
  const std::string out = renderer.Render(screen);
  EXPECT_EQ(out.find(kClear), std::string("\x1b[m").size()) << "attributes off, then clear";
  EXPECT_NE(out.find("bottom"), std::string::npos);
  EXPECT_GE(Count(out, " "), static_cast<std::size_t>(kRows * kCols - 6));
  EXPECT_EQ(Count(out, "\x1b[?25h"), 1u);
  EXPECT_EQ(Count(out, kUnderlineCursor), 1u);  // the shape the screen starts with
}

TEST(FrameRenderer, InvalidatedTerminalIsRepaintedWhole) {
  Screen screen;
  screen.Print("hello");
  FrameRenderer renderer(XtermLike());
  renderer.Render(screen);
  renderer.Invalidate();
  const std::string out = renderer.Render(screen);
  EXPECT_NE(out.find(kClear), std::string::npos);
  EXPECT_NE(out.find("hello"), std::string::npos);
  EXPECT_GE(out.size(), static_cast<std::size_t>(kRows * kCols));
}

TEST(FrameRenderer, ControlCharactersNeverReachTheTerminal) {
  Screen screen;
  FrameRenderer renderer(XtermLike());
  renderer.Render(screen);
  screen.PutCell(2, 1, U'\x1b', 7, 0);
  screen.PutCell(2, 2, U'\a', 7, 0);
  screen.PutCell(2, 3, U'\x9b', 7, 0);
  screen.PutCell(2, 4, U'\0', 7, 0);
  EXPECT_EQ(renderer.Render(screen), "\x1b[2;1H??? \x1b[1;1H");
}

TEST(FrameRenderer, LineDrawingCharactersGoOutAsUtf8) {
  EXPECT_EQ(Utf8Glyph(U'\u2554'), "\xe2\x95\x94");
  EXPECT_EQ(Utf8Glyph(U'\u00e9'), "\xc3\xa9");
}

TEST(FrameRenderer, BottomRightCellIsLeftAloneWhereWritingItScrolls) {
  TermSequences seq = XtermLike();
  seq.lastCellScrolls = true;
  FrameRenderer renderer(seq);
  Screen screen;
  screen.PutCell(25, 80, U'Z', 7, 0);
  screen.PutCell(25, 79, U'Y', 7, 0);
  const std::string out = renderer.Render(screen);
  EXPECT_NE(out.find('Y'), std::string::npos);
  EXPECT_EQ(out.find('Z'), std::string::npos);
}

TEST(FrameRenderer, EightColourTerminalShowsBrightColoursInBold) {
  FrameRenderer renderer(XtermLike(8));
  Screen screen;
  renderer.Render(screen);
  screen.PutCell(1, 1, U'a', 14, 1);  // yellow on blue
  screen.PutCell(1, 2, U'b', 6, 1);   // brown on blue: bold must go again
  EXPECT_EQ(renderer.Render(screen), "\x1b[1m\x1b[33m\x1b[44ma\x1b[m\x1b[33m\x1b[44mb\b\b");
}

TEST(FrameRenderer, MonochromeSendsNoColoursOnlyAttributes) {
  FrameRenderer renderer(XtermLike(0));
  Screen screen;
  screen.SetColor(0, 7, 0);
  screen.Print("message");
  screen.SetColor(15, 1, 0);
  screen.Print("bright");
  screen.SetColor(15, 0, 0);  // bright on black: still bold, no longer underlined
  screen.Print("plain");
  const std::string out = renderer.Render(screen);
  EXPECT_NE(out.find("\x1b[7mmessage"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[m\x1b[1m\x1b[4mbright\x1b[m\x1b[1mplain"), std::string::npos) << out;
  EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[(3|4|9|10)[0-9]m"))) << out;
}

}  // namespace
}  // namespace korvant::console
