/*
 * Drives a real Screen through ScreenDriver and checks cells, colours and cursor afterwards. A
 * load command picks the library, a later show command paints one of its screens, and the rest of
 * the output prints at the cursor. Painting must leave the cursor and colours as they were, so the
 * line end that follows a show command moves on from the old position. The last tests put a
 * ConsoleDevice in front of the driver and check its channels.
 */
#include "console/driver/screen_driver.h"

#include <gtest/gtest.h>

#include "console/driver/console_device.h"

namespace korvant::console {
namespace {

constexpr std::string_view kLoad = "~x:l=krvt1.pak/";

// A screen and its driver, set up as the program has them: the library
// loaded at row 1, column 1, and the screen cleared before a show command.
class DriverTest : public testing::Test {
 protected:
  // The load command goes without a line end, since CR LF would be printed as text and move the
  // cursor.
  void LoadAndClear() {
    driver.Write(kLoad);
    screen.Clear();
  }
  // The screen as the program would see it after ShowScreen(name).
  void Show(std::string_view name) {
    screen.SetColor(7, 0, 0);
    screen.Clear();
    driver.Write("~x:S=" + std::string(name) + "/\r\n");
  }
  // Marks the screen so that a test can tell whether anything painted it.
  void Mark() {
    // On a blank screen a stray clear would go unnoticed; this text in the middle makes it show.
    screen.Locate(12, 30);
    screen.Print("program text");
  }

  // The driver works on this screen, so the screen is declared first: it is built before the
  // driver and destroyed after it.
  Screen screen;
  ScreenDriver driver{screen, true};
};

TEST_F(DriverTest, LoadCommandWithoutLineEndLeavesScreenAndCursor) {
  driver.Write(kLoad);
  EXPECT_EQ(screen.Text(), Screen().Text());
  EXPECT_EQ(screen.GetCursor().row, 1);
  EXPECT_EQ(screen.GetCursor().col, 1);
}

TEST_F(DriverTest, ShowPaintsTheScreenAndItsLineEndMovesTheCursor) {
  LoadAndClear();
  Show("KRVT3");
  EXPECT_EQ(screen.At(1, 1).ch, U'\u250C');  // the frame's top left corner
  EXPECT_NE(screen.RowText(4).find("Track:"), std::string::npos);
  EXPECT_EQ(screen.Text().find("~x:"), std::string::npos);  // commands never show
  // The cursor is back at row 1 after painting, and the CR LF then takes it to row 2, column 1.
  EXPECT_EQ(screen.GetCursor().row, 2);
  EXPECT_EQ(screen.GetCursor().col, 1);
}

TEST_F(DriverTest, PaintingKeepsTheProgramsColoursAndCursor) {
  LoadAndClear();
  screen.SetColor(10, 0, 0);
  screen.Locate(20, 26);
  driver.Write("~x:S=RESULTS/");
  EXPECT_EQ(screen.Foreground(), 10);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.GetCursor().row, 20);
  EXPECT_EQ(screen.GetCursor().col, 26);
  screen.Print("x");
  // The next character lands on the restored position in colour 10, not in a colour left over from
  // the picture.
  EXPECT_EQ(screen.At(20, 26), (Cell{U'x', 10, 0}));
}

TEST_F(DriverTest, PaintingNeverScrolls) {
  LoadAndClear();
  screen.Locate(25, 1);
  screen.Print(std::string(80, '.'));  // the cursor waits to wrap after column 80
  driver.Write("~x:S=KRVT3/");
  EXPECT_EQ(screen.At(1, 1).ch, U'\u250C');
  // The bottom left corner is still on row 24. Had painting wrapped the waiting cursor, the
  // picture would have moved up a row.
  EXPECT_EQ(screen.At(24, 1).ch, U'\u2514');
  EXPECT_EQ(screen.RowText(25), std::string(80, ' '));
  EXPECT_EQ(screen.GetCursor().row, 25);
  EXPECT_EQ(screen.GetCursor().col, 80);
}

TEST_F(DriverTest, ShowBeforeAnyLoadLeavesTheScreen) {
  Mark();
  const std::string before = screen.Text();
  driver.Write("~x:S=KRVT3/");
  EXPECT_EQ(screen.Text(), before);
}

TEST_F(DriverTest, UnknownLibraryLoadsNothingAndUnloadsTheLast) {
  driver.Write(kLoad);
  // A name that is not known still replaces the loaded library, with nothing, so the show command
  // below has no screen to find.
  driver.Write("~x:l=other.pak/");
  Mark();
  const std::string before = screen.Text();
  driver.Write("~x:S=KRVT3/");
  EXPECT_EQ(screen.Text(), before);
}

TEST_F(DriverTest, UnknownScreenLeavesTheScreen) {
  LoadAndClear();
  Mark();
  const std::string before = screen.Text();
  driver.Write("~x:S=NOSUCH/");
  // An empty name is a complete command too, and is treated as one more unknown screen.
  driver.Write("~x:S=/");
  EXPECT_EQ(screen.Text(), before);
}

TEST_F(DriverTest, NamesMatchWithoutRegardToCase) {
  driver.Write("~x:l=KRVT1.PAK/");
  Show("krvt3");
  EXPECT_EQ(screen.At(1, 1).ch, U'\u250C');
}

TEST_F(DriverTest, CommandSplitOverWritesPaintsWhenItEnds) {
  LoadAndClear();
  driver.Write("~x:S=");
  driver.Write("RESU");
  // The unfinished command is held back: neither its characters nor the picture are on the screen
  // yet.
  EXPECT_EQ(screen.At(1, 1).ch, U' ');
  driver.Write("LTS/\r");
  EXPECT_EQ(screen.At(1, 1).ch, U'\u250C');
  // CR and LF act separately: the CR only returns to column 1, and the row changes when the LF
  // comes in the next write.
  EXPECT_EQ(screen.GetCursor().row, 1);
  driver.Write("\n");
  EXPECT_EQ(screen.GetCursor().row, 2);
  EXPECT_EQ(screen.GetCursor().col, 1);
}

TEST_F(DriverTest, PlainTextShowsLikeConsoleOutput) {
  screen.SetColor(14, 1, 0);
  screen.Locate(5, 10);
  driver.Write("AB\r\nC");
  EXPECT_EQ(screen.At(5, 10), (Cell{U'A', 14, 1}));
  EXPECT_EQ(screen.At(5, 11).ch, U'B');
  EXPECT_EQ(screen.At(6, 1), (Cell{U'C', 14, 1}));
  // C left the cursor at row 6, column 2. The CR takes it to column 1, D overwrites C, and the
  // cursor is at column 2 again for the LF below.
  driver.Write("\rD");  // CR alone: column 1 of the same row
  EXPECT_EQ(screen.At(6, 1).ch, U'D');
  driver.Write("\nE");  // LF alone: the next row, same column
  EXPECT_EQ(screen.At(7, 2).ch, U'E');
}

TEST_F(DriverTest, LineEndOnTheLastRowScrollsLikeConsoleOutput) {
  screen.Locate(25, 1);
  driver.Write("bottom\r\n");
  EXPECT_EQ(screen.RowText(24).substr(0, 6), "bottom");
  EXPECT_EQ(screen.GetCursor().row, 25);
}

TEST_F(DriverTest, MalformedCommandShowsAsTextAndUnknownVerbIsDropped) {
  LoadAndClear();
  driver.Write("~x:S KRVT3/");
  EXPECT_EQ(screen.RowText(1).substr(0, 11), "~x:S KRVT3/");
  driver.Write("~x:q=KRVT3/");
  // The malformed command took columns 1 to 11. Columns 12 to 22, where the second would have been
  // printed, stay blank, and the cursor still waits at column 12.
  EXPECT_EQ(screen.RowText(1).substr(11, 11), std::string(11, ' '));
  EXPECT_EQ(screen.GetCursor().col, 12);
}

TEST(ConsoleDevice, OpensTheLowestFreeChannel) {
  Screen screen;
  ScreenDriver driver(screen, true);
  ConsoleDevice device(driver);
  EXPECT_EQ(device.Open(), 1);
  EXPECT_EQ(device.Open(), 2);
}

TEST(ConsoleDevice, PrintGoesToTheDriverAndLineEndAddsCrLf) {
  Screen screen;
  ScreenDriver driver(screen, true);
  ConsoleDevice device(driver);
  const int channel = device.Open();
  device.Print(channel, "~x:l=krvt1.pak/", false);
  EXPECT_EQ(screen.GetCursor().row, 1);
  device.Print(channel, "~x:S=LOGO3/", true);
  EXPECT_EQ(screen.At(1, 1).ch, U'\u250C');
  EXPECT_EQ(screen.GetCursor().row, 2);
  EXPECT_EQ(screen.GetCursor().col, 1);
}

TEST(ConsoleDevice, TextForAChannelNotOpenGoesNowhere) {
  Screen screen;
  ScreenDriver driver(screen, true);
  ConsoleDevice device(driver);
  device.Print(1, "text", true);
  // Open returns 1, so this prints to channel 2, which is not open. Both calls ask for a line end,
  // so a leak would move the cursor as well as show text.
  device.Print(device.Open() + 1, "text", true);
  EXPECT_EQ(screen.Text(), Screen().Text());
  EXPECT_EQ(screen.GetCursor().row, 1);
}

}  // namespace
}  // namespace korvant::console
