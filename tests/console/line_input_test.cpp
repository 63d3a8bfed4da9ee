#include "console/line_input.h"

#include <gtest/gtest.h>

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
  hc.keyboard.AddText("y\x01");
  hc.keyboard.AddNamed("Enter");
  EXPECT_EQ(ReadLine(hc.screen, hc.keyboard), "y");
  EXPECT_EQ(hc.screen.RowText(20).substr(14, 3), "y  ");
}

TEST(ReadLine, StopsEchoingAtTheEndOfTheRow) {
  HeadlessConsole hc;
  hc.screen.Locate(20, 75);
  hc.keyboard.AddText("abcdefghij");
  hc.keyboard.AddNamed("Enter");
  EXPECT_EQ(ReadLine(hc.screen, hc.keyboard), "abcde");
  EXPECT_EQ(hc.screen.At(21, 1).ch, U' ');
  EXPECT_EQ(hc.screen.GetCursor().row, 21);
}

}  // namespace
}  // namespace korvant::console
