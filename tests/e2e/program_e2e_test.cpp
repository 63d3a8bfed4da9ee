// The program from start to end in a real terminal.

#include <sstream>
#include <string>
#include <vector>

#include "e2e/korvant_session.h"
#include "e2e/styled_screen.h"

namespace korvant::e2e {
namespace {

// Drives the built program inside tmux by sending keys and reading back text, colours and cursor
// position. Each test has its own scratch folder and session and walks the same path: logo, race
// form, results, printing question, exit status. Every wait doubles as a synchronisation point, so
// a key goes out only once the screen that should receive it is up. The older-terminal tests also
// compare whole rows with stored pictures, leaving out rows whose contents vary and checking some
// of those by cell.
TEST(ProgramE2e, RunsTheThreeScreensInOrderAndEndsWithStatusZero) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));

  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  EXPECT_TRUE(tmux.WaitFor("Version " KORVANT_VERSION));
  // The prompt is centred on line 25 in black on light grey; the message's
  // blank is column 25.
  EXPECT_TRUE(tmux.WaitForCells(25, 25, std::string(" ") + kPressAnyKey + " "));
  // Column 30 lies inside the prompt, whose text starts at column 26 after the blank, so one cell
  // stands for its colours.
  EXPECT_TRUE(tmux.WaitForStyled(
      [](const StyledScreen& s) { return s.At(25, 30).fg == 0 && s.At(25, 30).bg == 7; },
      "the prompt in black on light grey"));

  tmux.SendKeys({"Space"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  EXPECT_TRUE(tmux.WaitForCursor({4, 8}, true));
  EXPECT_TRUE(tmux.WaitForCells(4, 8, "  /  /  "));
  EXPECT_TRUE(tmux.WaitForCells(4, 77, " 0"));

  // With no horse count the closing check refuses; Esc twice abandons it.
  tmux.SendKeys({"Escape"});
  // The message must be up before the second Esc goes out: keys that arrive in the same read as
  // the one raising a message are dropped.
  ASSERT_TRUE(tmux.WaitFor("Validation error: Esc to abort, any other key to continue."));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  // The question takes 48 cells with its closing blank, so from column 15 the answer lands in
  // column 63.
  ASSERT_TRUE(tmux.WaitForCells(20, 15, "Want to print a hard copy of the results (y/n)? "));
  // Enter with nothing typed counts as no.
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitForExit(0));
  // Without a --printer argument a hard copy would go to korvant.prn, so its absence shows that
  // nothing was printed.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "korvant.prn"));
}

TEST(ProgramE2e, TheLastScreenStaysReadableAfterTheEnd) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  FinishWithoutPrinting(tmux);
  ASSERT_TRUE(tmux.WaitForExit(0));
  // The history is read too, because lines written at the end may have scrolled the last screen
  // up.
  const std::string all = tmux.ScreenAndHistory();
  EXPECT_NE(all.find("Want to print a hard copy of the results (y/n)? n"), std::string::npos)
      << all;
  EXPECT_NE(all.find("Results"), std::string::npos) << all;
}

TEST(ProgramE2e, MonochromeUnderlinesTheFieldsAndReversesTheMessageLine) {
  ScratchFolder folder;
  TmuxOptions options = Korvant(folder.path());
  options.env.emplace_back("NO_COLOR", "1");
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  EXPECT_TRUE(tmux.WaitForStyled([](const StyledScreen& s) { return s.At(25, 30).reverse; },
                                 "the prompt in reverse video"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  // The date field and a rating are underlined, a label is not.
  EXPECT_TRUE(tmux.WaitForStyled(
      [](const StyledScreen& s) {
        // A background of -1 is the terminal's own, so the field stands out by its underline
        // alone.
        return s.At(4, 8).underline && s.At(9, 25).underline && !s.At(4, 2).underline &&
               s.At(4, 8).bg == -1;
      },
      "the fields underlined, without colours"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Validation error"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("(y/n)?"));
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitForExit(0));
}

// The rows of a screen's picture, trailing blanks cut as the pane is read.
std::vector<std::string> PictureRows(const std::string& name) {
  std::istringstream in(FileBytes(std::string(KORVANT_SCREENS_DIR) + "/" + name + ".txt"));
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) {
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row becomes
    // empty.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

// Until the pane's rows `first` to `last` are those of the picture.
::testing::AssertionResult ShowsPictureRows(TmuxSession& tmux, const std::string& name, int first,
                                            int last) {
  const std::vector<std::string> picture = PictureRows(name);
  // The predicate ignores the text it is handed and reads the rows afresh on each try; all of them
  // must match in the same try.
  return tmux.WaitFor(
      [&](const std::string&) {
        for (int row = first; row <= last; ++row) {
          // Rows count from 1 and the vector from 0. A picture with fewer rows than `last` makes
          // at() throw instead of passing quietly.
          if (tmux.Row(row) != picture.at(row - 1)) return false;
        }
        return true;
      },
      name + "'s rows " + std::to_string(first) + " to " + std::to_string(last));
}

class OlderTerminals : public ::testing::TestWithParam<const char*> {};

// Descriptions of these terminals ask for delays after some sequences; the
// three screens still come out as their pictures, without stray text.
TEST_P(OlderTerminals, ShowTheThreeScreensUngarbled) {
  ScratchFolder folder;
  TmuxOptions options = Korvant(folder.path());
  options.term = GetParam();
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  EXPECT_TRUE(ShowsPictureRows(tmux, "LOGO3", 1, 14));
  // Row 15 is left out of the comparison, and row 25 is checked by its cells below.
  EXPECT_TRUE(ShowsPictureRows(tmux, "LOGO3", 16, 24));
  EXPECT_TRUE(tmux.WaitForCells(25, 25, std::string(" ") + kPressAnyKey + " "));

  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCursor({4, 8}));
  EXPECT_TRUE(ShowsPictureRows(tmux, "KRVT3", 1, 3));
  // Row 4 holds the entry fields and rows 9 to 21 the 13 horses (9 + 13 - 1 = 21), so only the
  // fixed rows around them are compared.
  EXPECT_TRUE(ShowsPictureRows(tmux, "KRVT3", 5, 8));
  EXPECT_TRUE(ShowsPictureRows(tmux, "KRVT3", 22, 24));
  EXPECT_TRUE(tmux.WaitForCells(4, 1, "│Date:   /  /  "));

  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Validation error"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  EXPECT_TRUE(ShowsPictureRows(tmux, "RESULTS", 1, 19));
  // Row 20 is skipped because the prompt stands there.
  EXPECT_TRUE(ShowsPictureRows(tmux, "RESULTS", 21, 24));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCells(20, 15, "Want to print a hard copy of the results (y/n)? "));
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitForExit(0));
}

// The terminal type becomes part of the test's name, which GoogleTest limits to letters, digits
// and underscores; a type with a hyphen would need converting first.
INSTANTIATE_TEST_SUITE_P(Types, OlderTerminals, ::testing::Values("vt100", "vt220", "linux"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace korvant::e2e
