// `korvant open` without an ID in a real terminal: the saved races in the
// picker, moved through and narrowed by keys, one opened in the race form,
// and every way out with the terminal as it was.

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/korvant_session.h"
#include "e2e/styled_screen.h"

namespace korvant::e2e {
namespace {

constexpr int kFirstRow = 6;  // the newest race's row
constexpr int kBlue = 4;      // the lit row's background, as the terminal numbers it

// Three races, all saved at once (so newest first is the highest ID first),
// the Del Mar race with its result.
constexpr const char* kCard =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,finish\n"
    "06/14/91,Santa Anita Park,07,Thunder Road Lady,12,4,6,3,-3,2,5,8,\n"
    "06/14/91,Santa Anita Park,07,Misty River Queen,6,7,8,9,6,5,7,6,\n"
    "06/15/91,Del Mar,03,Blue Comet,1,2,3,4,5,6,7,8,2\n"
    "06/15/91,Del Mar,03,Red Arrow,8,7,6,5,4,3,2,1,1\n"
    "06/16/91,Aqueduct,05,Misty Morning,5,5,5,5,5,5,5,5,\n";

std::filesystem::path StoreIn(const ScratchFolder& folder) {
  return folder.path() / "races.sqlite3";
}

TmuxOptions WithStore(TmuxOptions options, const ScratchFolder& folder) {
  options.env.emplace_back("KORVANT_STORE", StoreIn(folder).string());
  return options;
}

void ImportRaces(const ScratchFolder& folder) {
  std::ofstream(folder.path() / "card.csv") << kCard;
  TmuxSession import(WithStore(Korvant(folder.path(), "import card.csv"), folder));
  ASSERT_TRUE(import.WaitFor("Imported 3 races, IDs 1-3"));
  ASSERT_TRUE(import.WaitForExit(0));
}

::testing::AssertionResult Lit(TmuxSession& tmux, int row) {
  return tmux.WaitForStyled(
      [row](const StyledScreen& s) {
        for (int r = kFirstRow; r < kFirstRow + 3; ++r) {
          if ((s.At(r, 3).bg == kBlue) != (r == row)) return false;
        }
        return true;
      },
      "row " + std::to_string(row) + " lit, and no other");
}

// The picker's three rows, newest first, from the frame's inside on.
void ExpectTheThreeRaces(TmuxSession& tmux) {
  EXPECT_TRUE(tmux.WaitForCells(kFirstRow, 3,
                                " 3 06/16/91 Aqueduct             05  1 ranked  "
                                "result due"));
  EXPECT_TRUE(tmux.WaitForCells(kFirstRow + 1, 3,
                                " 2 06/15/91 Del Mar              03  2 "
                                "ranked  Red Arrow"));
  EXPECT_TRUE(tmux.WaitForCells(kFirstRow + 2, 3,
                                " 1 06/14/91 Santa Anita Park     07  2 "
                                "ranked  result due"));
}

TEST(PickerE2e, KeysMoveAndEnterOpensTheChosenRaceAsOpenIdDoes) {
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportRaces(folder));
  TmuxSession tmux(WithStore(Korvant(folder.path(), "open"), folder));
  ASSERT_TRUE(tmux.WaitFor("Saved races"));
  ASSERT_TRUE(tmux.WaitFor("3 races"));
  ExpectTheThreeRaces(tmux);
  EXPECT_TRUE(Lit(tmux, kFirstRow));
  tmux.SendKeys({"End"});
  EXPECT_TRUE(Lit(tmux, kFirstRow + 2));
  tmux.SendKeys({"Up"});
  EXPECT_TRUE(Lit(tmux, kFirstRow + 1));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  EXPECT_TRUE(tmux.WaitForCells(4, 30, "Del Mar"));
  EXPECT_TRUE(tmux.WaitForCells(9, 5, "Blue Comet"));
  EXPECT_EQ(tmux.Screen().find(kPressAnyKey), std::string::npos);  // no logo, as open ID
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_NO_FATAL_FAILURE(PassTheRankingWithoutPrinting(tmux));
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_TRUE(tmux.WaitFor("Race saved as 2 (korvant open 2)"));
}

// The last lines once the program has ended: the shell's report in the
// terminal's own colours with the cursor shown.
void ExpectRestored(TmuxSession& tmux, int status) {
  ASSERT_TRUE(tmux.WaitFor(EndReport(status)));
  const std::string screen = tmux.ScreenAndHistory();
  const std::size_t report = screen.rfind(EndReport(status));
  EXPECT_EQ(screen.find('\n', report), std::string::npos) << screen;  // the last line
  EXPECT_EQ(tmux.Tmux({"display-message", "-p", "-t", "korvant", "#{cursor_flag}"}), "1\n");
  const StyledScreen styled(tmux.ScreenWithAttributes());
  const StyledCell after = styled.At(25, 1);
  EXPECT_EQ(after.fg, -1);
  EXPECT_EQ(after.bg, -1);
  EXPECT_TRUE(EndTheShell(tmux));
}

TEST(PickerE2e, TypingNarrowsEscClearsAndEscAgainLeavesWithTheTerminalRestored) {
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportRaces(folder));
  TmuxSession tmux(WithStore(KorvantUnderShell(folder, "open"), folder));
  ASSERT_TRUE(tmux.WaitFor("3 races"));
  tmux.SendText("MISTY");  // case ignored: two horses' names, in races 3 and 1
  ASSERT_TRUE(tmux.WaitFor("2 of 3 races"));
  EXPECT_TRUE(tmux.WaitForCells(2, 9, "MISTY "));
  EXPECT_TRUE(tmux.WaitForCells(kFirstRow, 3, " 3 06/16/91 Aqueduct"));
  EXPECT_TRUE(tmux.WaitForCells(kFirstRow + 1, 3, " 1 06/14/91 Santa Anita Park"));
  EXPECT_TRUE(tmux.WaitForGone("Del Mar"));
  tmux.SendText(" r");  // Misty River Queen alone
  ASSERT_TRUE(tmux.WaitFor("1 of 3 races"));
  tmux.SendKeys({"BSpace", "BSpace"});
  ASSERT_TRUE(tmux.WaitFor("2 of 3 races"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("3 races"));
  ExpectTheThreeRaces(tmux);
  EXPECT_TRUE(tmux.WaitForCells(2, 9, std::string(20, ' ')));
  tmux.SendKeys({"Escape"});
  ExpectRestored(tmux, 0);
}

TEST(PickerE2e, CtrlCEndsAsTheSignalDoesWithTheTerminalRestored) {
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportRaces(folder));
  TmuxSession tmux(WithStore(KorvantUnderShell(folder, "open"), folder));
  ASSERT_TRUE(tmux.WaitFor("3 races"));
  tmux.SendKeys({"C-c"});
  ExpectRestored(tmux, 130);
}

TEST(PickerE2e, AResizeRepaintsAndATooSmallWindowShowsTheNotice) {
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportRaces(folder));
  TmuxSession tmux(WithStore(Korvant(folder.path(), "open"), folder));
  ASSERT_TRUE(tmux.WaitFor("3 races"));
  tmux.Resize(60, 20);
  ASSERT_TRUE(tmux.WaitFor("at least 80 columns and 25 lines"));
  tmux.SendKeys({"Down"});  // kept until there is a screen again
  tmux.Resize(100, 30);
  ASSERT_TRUE(tmux.WaitFor("Saved races"));
  ExpectTheThreeRaces(tmux);
  EXPECT_TRUE(Lit(tmux, kFirstRow + 1));
  EXPECT_TRUE(tmux.WaitForGone("at least 80 columns"));
  tmux.SendKeys({"C-l"});  // a repaint asked for changes nothing
  tmux.SendKeys({"Down"});
  EXPECT_TRUE(Lit(tmux, kFirstRow + 2));
  ExpectTheThreeRaces(tmux);
}

TEST(PickerE2e, WithNoSavedRaceItSaysSoAndEnds) {
  ScratchFolder folder;
  const std::filesystem::path missing = folder.path() / "none" / "races.sqlite3";
  TmuxOptions options = Korvant(folder.path(), "open");
  options.env.emplace_back("KORVANT_STORE", missing.string());
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_TRUE(tmux.WaitFor("No saved races yet."));
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));  // nothing made

  // A store whose last race was deleted.
  ScratchFolder emptied;
  ASSERT_NO_FATAL_FAILURE(ImportRaces(emptied));
  TmuxSession remove(WithStore(Korvant(emptied.path(), "delete 1 2 3"), emptied));
  ASSERT_TRUE(remove.WaitForExit(0));
  TmuxSession again(WithStore(Korvant(emptied.path(), "open"), emptied));
  ASSERT_TRUE(again.WaitForExit(0));
  EXPECT_TRUE(again.WaitFor("No saved races yet."));
}

TEST(PickerE2e, AStoreThatCannotBeReadIsReportedAndLeftAsItIs) {
  ScratchFolder folder;
  const std::string bytes = "hello, not a store\n";
  std::ofstream(StoreIn(folder)) << bytes;
  TmuxSession tmux(WithStore(Korvant(folder.path(), "open"), folder));
  ASSERT_TRUE(tmux.WaitForExit(1));
  EXPECT_TRUE(tmux.WaitFor("korvant: " + StoreIn(folder).string() + ": not a KORVANT store"));
  EXPECT_EQ(FileBytes(StoreIn(folder)), bytes);
}

}  // namespace
}  // namespace korvant::e2e
