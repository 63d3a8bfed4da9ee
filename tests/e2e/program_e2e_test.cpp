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
  EXPECT_NE(tmux.Screen().find("Version " KORVANT_VERSION), std::string::npos);
  // The prompt is centred on line 25 in black on light grey.
  EXPECT_EQ(tmux.Row(25).find(kPressAnyKey), 25u);  // the message's blank is column 25
  const StyledScreen logo(tmux.ScreenWithAttributes());
  EXPECT_EQ(logo.At(25, 30).fg, 0);
  EXPECT_EQ(logo.At(25, 30).bg, 7);

  tmux.SendKeys({"Space"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  EXPECT_EQ(tmux.Cursor(), (CursorPosition{4, 8}));
  EXPECT_EQ(Cells(tmux, 4, 8, 8), "  /  /  ");
  EXPECT_EQ(Cells(tmux, 4, 77, 2), " 0");

  // With no horse count the closing check refuses; Esc twice abandons it.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Validation error: Esc to abort, any other key to continue."));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Want to print a hard copy of the results (y/n)?"));
  EXPECT_EQ(tmux.Row(20).find("Want to print"), 14u);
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
  EXPECT_TRUE(StyledScreen(tmux.ScreenWithAttributes()).At(25, 30).reverse);
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  const StyledScreen form(tmux.ScreenWithAttributes());
  EXPECT_TRUE(form.At(4, 8).underline);   // the date field
  EXPECT_TRUE(form.At(9, 25).underline);  // a rating
  EXPECT_FALSE(form.At(4, 2).underline);  // its label
  EXPECT_EQ(form.At(4, 8).bg, -1);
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
