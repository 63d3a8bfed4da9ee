/*
 * Checks the screen model: a grid of 25 rows and 80 columns, counted from 1, with a cursor and
 * current colours that later writes use. The tests drive it through printing, moving, clearing and
 * direct cell painting, then read back cells, row texts and the cursor.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

namespace korvant::console {
namespace {

TEST(Screen, PrintWritesInCurrentColoursAndMovesTheCursor) {
  Screen screen;
  screen.SetColor(15, 1, 0);
  screen.Locate(4, 8);
  screen.Print("12/25/88");
  EXPECT_EQ(screen.RowText(4).substr(7, 8), "12/25/88");
  EXPECT_EQ(screen.At(4, 8), (Cell{U'1', 15, 1}));
  // The cell after the text keeps the colours of a new screen, 7 on 0.
  EXPECT_EQ(screen.At(4, 16), (Cell{U' ', 7, 0}));
  EXPECT_EQ(screen.GetCursor().row, 4);
  EXPECT_EQ(screen.GetCursor().col, 16);
}

TEST(Screen, LineEndGoesToColumnOneOfTheNextRow) {
  Screen screen;
  screen.Locate(6, 30);
  screen.PrintLine("abc");
  EXPECT_EQ(screen.GetCursor().row, 7);
  EXPECT_EQ(screen.GetCursor().col, 1);
}

// "XY" from column 79 fills the row but leaves the cursor on row 3. Only "Z" wraps: it lands in
// column 1 of row 4 and the cursor moves to column 2.
TEST(Screen, WritingColumnEightyWrapsOnlyAtTheNextCharacter) {
  Screen screen;
  screen.Locate(25, 1);
  screen.Print(std::string(79, ' '));  // the blank line of the message row
  EXPECT_EQ(screen.GetCursor().col, 80);
  screen.Locate(3, 79);
  screen.Print("XY");
  EXPECT_EQ(screen.GetCursor().row, 3);
  screen.Print("Z");
  EXPECT_EQ(screen.At(4, 1).ch, U'Z');
  EXPECT_EQ(screen.GetCursor().row, 4);
  EXPECT_EQ(screen.GetCursor().col, 2);
}

TEST(Screen, LineEndOnTheLastRowScrollsUp) {
  Screen screen;
  screen.Locate(1, 1);
  screen.Print("top");
  screen.Locate(25, 1);
  screen.SetColor(10, 0, 0);
  screen.PrintLine("bottom");
  // The line end on row 25 moves every row up by one: "bottom" goes to row 24 and "top" leaves the
  // screen.
  EXPECT_EQ(screen.RowText(24).substr(0, 6), "bottom");
  EXPECT_EQ(screen.RowText(25), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "   ");
  EXPECT_EQ(screen.GetCursor().row, 25);
  EXPECT_EQ(screen.GetCursor().col, 1);
}

TEST(Screen, MoveToColumnWritesBlanksInCurrentColours) {
  Screen screen;
  screen.Locate(6, 1);
  screen.Print("XXXXXXXXXX");
  screen.SetColor(10, 0, 0);
  screen.Locate(6, 1);
  // Columns 1 to 25 are overwritten on the way, so the X's vanish.
  screen.MoveToColumn(26);
  EXPECT_EQ(screen.GetCursor().col, 26);
  EXPECT_EQ(screen.RowText(6).substr(0, 25), std::string(25, ' '));
  EXPECT_EQ(screen.At(6, 1).fg, 10);
  // A column behind the cursor is reached on the next row.
  screen.MoveToColumn(3);
  EXPECT_EQ(screen.GetCursor().row, 7);
  EXPECT_EQ(screen.GetCursor().col, 3);
}

TEST(Screen, ClearBlanksInCurrentColoursAndHomesTheCursor) {
  Screen screen;
  screen.Print("abc");
  screen.SetColor(7, 1, 0);
  screen.Locate(10, 10);
  screen.Clear();
  EXPECT_EQ(screen.At(1, 1), (Cell{U' ', 7, 1}));
  EXPECT_EQ(screen.At(25, 80), (Cell{U' ', 7, 1}));
  EXPECT_EQ(screen.GetCursor().row, 1);
  EXPECT_EQ(screen.GetCursor().col, 1);
}

TEST(Screen, PutCellPaintsWithoutMovingTheCursorAndIgnoresOffScreen) {
  Screen screen;
  screen.Locate(2, 2);
  screen.PutCell(1, 1, U'\u2554', 14, 1);
  screen.PutCell(0, 1, U'x', 1, 1);
  screen.PutCell(26, 81, U'x', 1, 1);
  // RowText is UTF-8 and this character takes three bytes, so three bytes are one cell here.
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "\u2554");
  EXPECT_EQ(screen.GetCursor().row, 2);
  EXPECT_EQ(screen.GetCursor().col, 2);
}

}  // namespace
}  // namespace korvant::console
