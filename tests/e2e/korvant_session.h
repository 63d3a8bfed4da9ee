#pragma once
// The real program in tmux, started in a folder of its own so that its
// hard copies land there, with helpers for the steps every run shares.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/styled_screen.h"
#include "e2e/tmux_session.h"
#include "support/temp_folder.h"

namespace korvant::e2e {

// The pane is read with trailing blanks cut, so texts to wait for end in
// a visible character.
inline constexpr const char* kPressAnyKey = "Press any key for next screen";

// A fresh folder under the system's temporary folder, removed at the end.
using ScratchFolder = test_support::TempFolder;
using test_support::FileBytes;

// n cells of a row from a column on: the pane's rows hold multibyte line
// characters, so byte offsets into Row() are not columns. One reading: after
// a key, wait with tmux.WaitForCells instead.
inline std::string Cells(TmuxSession& tmux, int row, int col, int n) {
  return StyledScreen(tmux.ScreenWithAttributes()).Text(row, col, n);
}

// korvant, run from `folder`, with extra arguments.
inline TmuxOptions Korvant(const std::filesystem::path& folder, const std::string& extra = "") {
  const std::string script = "cd " + ShellQuote(folder.string()) + " && exec " +
                             ShellQuote(KORVANT_PATH) + (extra.empty() ? "" : " " + extra);
  return TmuxOptions{.command = {"sh", "-c", script}, .env = {{"LC_ALL", "C.UTF-8"}}};
}

// korvant under a shell that stays behind: the program writes its process id
// to korvant.pid in `folder` (the shell execs it), and once it has ended the
// shell prints its status and whether the terminal's mode is exactly the one
// it started in, on the line where the shell's prompt would come. The shell
// then waits for a line, since tmux forgets a dead pane's cursor state.
// `redirect` follows the program's path: its arguments and redirections.
inline TmuxOptions KorvantUnderShell(const ScratchFolder& folder,
                                     const std::string& redirect = "") {
  const std::string script =
      "trap : INT TERM HUP; cd " + ShellQuote(folder.path().string()) + " || exit; " +
      "before=$(stty -g); " + "sh -c 'echo $$ > korvant.pid && exec \"$0\" \"$@\"' " +
      ShellQuote(KORVANT_PATH) + " " + redirect + "; s=$?; after=$(stty -g); " +
      "[ \"$before\" = \"$after\" ] && m=same || m=changed; " +
      "echo \"[status $s, mode $m]\"; read -r _";
  return TmuxOptions{.command = {"sh", "-c", script}, .env = {{"LC_ALL", "C.UTF-8"}}};
}

// Enter ends the waiting shell, which then writes its status before the
// session goes away, so that nothing of the run is left behind.
inline ::testing::AssertionResult EndTheShell(TmuxSession& tmux) {
  tmux.SendKeys({"Enter"});
  return tmux.WaitForExit(0);
}

// What the shell of KorvantUnderShell says of a program that ended with
// `status` and left the terminal's mode as it found it.
inline std::string EndReport(int status) {
  return "[status " + std::to_string(status) + ", mode same]";
}

// Types the three-horse race of the golden printout and leaves the form;
// the first question then waits.
inline void TypeGoldenRace(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  tmux.SendText("061491Santa Anita Park");
  tmux.SendKeys({"Enter"});
  tmux.SendText("073");
  tmux.SendKeys({"Enter"});
  tmux.SendText("Thunder Road LadyGolden Harbor KidMisty River Queen");
  for (int unused = 4; unused <= 13; ++unused) tmux.SendKeys({"Enter"});
  for (const char* rating : {"12", "4", "6", "3", "-3", "2", "5", "8", "8", "9", "7", "6",
                             "5",  "9", "8", "4", "6",  "7", "8", "9", "6", "5", "7", "6"}) {
    tmux.SendText(rating);
    if (std::string(rating).size() == 1) tmux.SendKeys({"Enter"});
  }
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Want to print a hard copy of the results (y/n)?"));
}

// From the results screen: passes the ranking and answers no.
inline void PassTheRankingWithoutPrinting(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("(y/n)?"));
  tmux.SendText("n");
  tmux.SendKeys({"Enter"});
}

// Leaves the empty form, passes the ranking and answers no.
inline void FinishWithoutPrinting(TmuxSession& tmux) {
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Validation error"));
  tmux.SendKeys({"Escape"});
  PassTheRankingWithoutPrinting(tmux);
}

}  // namespace korvant::e2e
