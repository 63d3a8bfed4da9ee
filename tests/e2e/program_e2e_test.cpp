// The program from start to end in a real terminal.

#include <string>

#include "e2e/korvant_session.h"
#include "e2e/styled_screen.h"

namespace korvant::e2e {
namespace {

TEST(ProgramE2e, RunsTheThreeScreensInOrderAndEndsWithStatusZero) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.Path()));

  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  EXPECT_TRUE(tmux.WaitFor("Version 1.0.0"));
  // The prompt is centred on line 25 in black on light grey; the message's
  // blank is column 25.
  EXPECT_TRUE(tmux.WaitForCells(25, 25, std::string(" ") + kPressAnyKey + " "));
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
  ASSERT_TRUE(tmux.WaitFor("Validation error: Esc to abort, any other key to continue."));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCells(20, 15, "Want to print a hard copy of the results (y/n)? "));
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitForExit(0));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "korvant.prn"));
}

TEST(ProgramE2e, TheLastScreenStaysReadableAfterTheEnd) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.Path()));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  FinishWithoutPrinting(tmux);
  ASSERT_TRUE(tmux.WaitForExit(0));
  const std::string all = tmux.ScreenAndHistory();
  EXPECT_NE(all.find("Want to print a hard copy of the results (y/n)? n"), std::string::npos)
      << all;
  EXPECT_NE(all.find("Results"), std::string::npos) << all;
}

TEST(ProgramE2e, MonochromeUnderlinesTheFieldsAndReversesTheMessageLine) {
  ScratchFolder folder;
  TmuxOptions options = Korvant(folder.Path());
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

}  // namespace
}  // namespace korvant::e2e
