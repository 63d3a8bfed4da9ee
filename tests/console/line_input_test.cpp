/*
 * Runs ReadLine on a headless screen and keyboard. Each test places the cursor, queues all the
 * keys and then calls ReadLine, which takes them up to Enter; the queue must therefore end with
 * Enter. The tests compare the returned text with the echo on the screen and with where the cursor
 * ends up.
 */
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/headless.h"

namespace korvant::console {
namespace {

TEST(ReadLine, EchoesTypedTextAndEndsAtEnter) {
  HeadlessConsole hc;
  hc.screen.Locate(20, 15);
  hc.screen.SetColor(10, 0, 0);
  hc.keyboard.AddText("yes");
  hc.keyboard.AddNamed("Enter");
  EXPECT_EQ(ReadLine(hc.screen, hc.keyboard), "yes");
  // RowText counts from 0 and columns from 1, so column 15 is index 14.
  EXPECT_EQ(hc.screen.RowText(20).substr(14, 3), "yes");
  EXPECT_EQ(hc.screen.At(20, 15).fg, 10);
  EXPECT_EQ(hc.screen.GetCursor().row, 21);
  EXPECT_EQ(hc.screen.GetCursor().col, 1);
}

TEST(ReadLine, BackspaceTakesBackTheLastCharacterAndOtherKeysAreIgnored) {
  HeadlessConsole hc;
  hc.screen.Locate(20, 15);
  hc.keyboard.AddNamed("Backspace");  // nothing to take back
  hc.keyboard.AddText("nY");
  hc.keyboard.AddNamed("Left");
  hc.keyboard.AddNamed("Backspace");
  hc.keyboard.AddNamed("Backspace");
  // The control character \x01 is dropped like the Left key: it is neither echoed nor returned.
  hc.keyboard.AddText("y\x01");
  hc.keyboard.AddNamed("Enter");
  EXPECT_EQ(ReadLine(hc.screen, hc.keyboard), "y");
  EXPECT_EQ(hc.screen.RowText(20).substr(14, 3), "y  ");
}

// From column 75 the letters a to e fill columns 75 to 79. The rest are left out of the returned
// text as well as the echo, and nothing wraps onto row 21.
TEST(ReadLine, StopsEchoingAtTheEndOfTheRow) {
  HeadlessConsole hc;
  hc.screen.Locate(20, 75);
  hc.keyboard.AddText("abcdefghij");
  hc.keyboard.AddNamed("Enter");
  EXPECT_EQ(ReadLine(hc.screen, hc.keyboard), "abcde");
  EXPECT_EQ(hc.screen.At(21, 1).ch, U' ');
  EXPECT_EQ(hc.screen.GetCursor().row, 21);
}

struct CursorAt {
  int row, col;
  bool visible;
  friend bool operator==(const CursorAt&, const CursorAt&) = default;
};

class ReadLineCursor : public ::testing::TestWithParam<bool> {};

// The answer is typed where the cursor blinks, whether or not the cursor
// was hidden before the question; afterwards it is as it was.
TEST_P(ReadLineCursor, StandsWhereTheNextCharacterGoesWhileReading) {
  HeadlessConsole hc;
  hc.screen.Locate(20, 63);
  hc.screen.ShowCursor(GetParam());
  std::vector<CursorAt> seen;
  // The hook notes the cursor once per key, before that key takes effect. Six keys give six
  // entries: column 64 after "y", 63 after Backspace, 65 after "no", and still 65 after the
  // ignored Left.
  hc.keyboard.onRead = [&](const std::string&) {
    const Cursor& c = hc.screen.GetCursor();
    seen.push_back({c.row, c.col, c.visible});
  };
  hc.keyboard.AddText("y");
  hc.keyboard.AddNamed("Backspace");
  hc.keyboard.AddText("no");
  hc.keyboard.AddNamed("Left");
  hc.keyboard.AddNamed("Enter");
  EXPECT_EQ(ReadLine(hc.screen, hc.keyboard), "no");
  const std::vector<CursorAt> expected{
      {20, 63, true}, {20, 64, true}, {20, 63, true},
      {20, 64, true}, {20, 65, true}, {20, 65, true},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(hc.screen.GetCursor().visible, GetParam());
}

INSTANTIATE_TEST_SUITE_P(HiddenOrShownBefore, ReadLineCursor, ::testing::Bool());

}  // namespace
}  // namespace korvant::console
