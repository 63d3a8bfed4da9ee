// The results and the hard copies of a whole run in a real terminal.

#include <string>

#include "e2e/korvant_session.h"
#include "e2e/styled_screen.h"

namespace korvant::e2e {
namespace {

TEST(ResultsE2e, RanksTheRaceAndPrintsBothCopiesByteForByte) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path(), "--printer hardcopy.prn"));
  ASSERT_NO_FATAL_FAILURE(TypeGoldenRace(tmux));
  // Columns 1 to 25 of a ranking row are blank.
  EXPECT_TRUE(tmux.WaitForCells(6, 1, std::string(25, ' ') + "100.0        Golden Harbor Kid"));
  EXPECT_TRUE(tmux.WaitForCells(8, 26, " 47.6        Thunder Road Lady"));
  EXPECT_TRUE(tmux.WaitForStyled([](const StyledScreen& s) { return s.At(6, 26).fg == 10; },
                                 "the ranking in light green"));

  // The cursor stands where the answer goes, and moves on as it is typed.
  EXPECT_TRUE(tmux.WaitForCursor({20, 63}, true));
  tmux.SendText("y");
  EXPECT_TRUE(tmux.WaitForCursor({20, 64}, true));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Want to print a hard copy of the input data (y/n)?"));
  EXPECT_TRUE(tmux.WaitForCursor({20, 66}, true));
  // Yellow is 11 in the terminal's palette.
  EXPECT_TRUE(tmux.WaitForStyled([](const StyledScreen& s) { return s.At(20, 20).fg == 11; },
                                 "the second question in yellow"));
  tmux.SendText("y");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_EQ(FileBytes(folder.path() / "hardcopy.prn"),
            FileBytes(KORVANT_GOLDEN_DIR "/results_and_input_data.txt"));
  EXPECT_NE(tmux.ScreenAndHistory().find("hardcopy.prn"), std::string::npos);
}

TEST(ResultsE2e, AnswerNoPrintsNothing) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_NO_FATAL_FAILURE(TypeGoldenRace(tmux));
  tmux.SendText("n");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "korvant.prn"));
  EXPECT_EQ(tmux.ScreenAndHistory().find("Hard copy"), std::string::npos);
}

// A horse that scores 0 is shown in its place; no unnamed line takes it.
TEST(ResultsE2e, EveryCountedHorseIsRankedEvenAtZero) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  tmux.SendText("010290Belmont");
  tmux.SendKeys({"Enter"});
  tmux.SendText("012");
  tmux.SendKeys({"Enter"});
  tmux.SendText("Good Horse");
  tmux.SendKeys({"Enter"});
  tmux.SendText("Bad Horse");
  for (int unused = 2; unused <= 13; ++unused) tmux.SendKeys({"Enter"});
  for (int factor = 1; factor <= 8; ++factor) {
    tmux.SendText("5");
    tmux.SendKeys({"Enter"});
  }
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("(y/n)?"));
  EXPECT_TRUE(tmux.WaitForCells(6, 26, "100.0        Good Horse"));
  EXPECT_TRUE(tmux.WaitForCells(7, 26, "  0.0        Bad Horse"));
  EXPECT_TRUE(tmux.WaitForCells(8, 1, std::string(80, ' ')));
  tmux.SendText("n");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForExit(0));
}

}  // namespace
}  // namespace korvant::e2e
