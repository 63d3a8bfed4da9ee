// The real program against what its surroundings do to it: windows too small
// or resized while typing, Ctrl-C and signals on every screen, no terminal, an
// unknown terminal type and a flood of pasted text.

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/korvant_session.h"
#include "e2e/styled_screen.h"

namespace korvant::e2e {
namespace {

constexpr int kScreenRows = 25;
constexpr const char* kNotice = "at least 80 columns and 25 lines";
constexpr const char* kOnlyDigits = "Only digits, signs and blanks allowed. Please re-enter.";

int KorvantPid(const ScratchFolder& folder) {
  std::istringstream in(FileBytes(folder.path() / "korvant.pid"));
  int pid = -1;
  in >> pid;
  return pid;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// After the end: the report is the last line, in the terminal's own colours
// with the cursor shown, right above it the program's closing lines, and
// above them the program's last screen, whole, holding `lastScreen`.
void ExpectCleanEnd(TmuxSession& tmux, const std::string& report, const std::string& lastScreen,
                    const std::vector<std::string>& closing = {}) {
  const std::vector<std::string> lines = Lines(tmux.ScreenAndHistory());
  ASSERT_GE(lines.size(), 26u + closing.size());
  ASSERT_EQ(lines.back(), report);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 1 - closing.size(), lines.end() - 1), closing);
  const auto lastRow = lines.end() - 1 - closing.size();
  EXPECT_TRUE(lastRow[-kScreenRows].starts_with("┌")) << lastRow[-kScreenRows];
  std::string screen;
  for (auto row = lastRow - kScreenRows; row != lastRow; ++row) screen += *row + "\n";
  EXPECT_NE(screen.find(lastScreen), std::string::npos) << screen;
  const StyledCell cell = StyledScreen(tmux.ScreenWithAttributes()).At(25, 1);
  EXPECT_EQ(cell.fg, -1);
  EXPECT_EQ(cell.bg, -1);
  EXPECT_FALSE(cell.reverse);
  EXPECT_EQ(tmux.Tmux({"display-message", "-p", "-t", "korvant", "#{cursor_flag}"}), "1\n");
}

void OpenRaceForm(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  ASSERT_TRUE(tmux.WaitForCursor({4, 8}));
}

// The text of the top 25 rows' cells, `width` columns of each.
std::vector<std::string> ScreenCells(TmuxSession& tmux, int width = 80) {
  const StyledScreen screen(tmux.ScreenWithAttributes());
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen.Text(row, 1, width));
  return rows;
}

// Rows of a wider window: the 80 x 25 screen's rows, blank to their right.
bool IsWideScreen(const std::vector<std::string>& rows, const std::vector<std::string>& screen) {
  for (std::size_t row = 0; row < screen.size(); ++row) {
    if (!rows[row].starts_with(screen[row])) return false;
    if (rows[row].find_first_not_of(' ', screen[row].size()) != std::string::npos) return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

TEST(WindowSizeE2e, TooSmallAtStartShowsANoticeUntilTheWindowGrows) {
  ScratchFolder folder;
  TmuxOptions options = Korvant(folder.path());
  options.width = 60;
  options.height = 20;
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitFor(kNotice));
  EXPECT_TRUE(tmux.WaitFor("This one has 60 columns and 20 lines."));
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  EXPECT_TRUE(tmux.WaitForGone(kNotice));
  EXPECT_TRUE(tmux.WaitForCells(1, 1, "┌"));
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(tmux));
  ASSERT_NO_FATAL_FAILURE(FinishWithoutPrinting(tmux));
  EXPECT_TRUE(tmux.WaitForExit(0));
}

// Keys typed while the window is too small wait in the terminal, unread,
// and go into the form once it is back.
TEST(WindowSizeE2e, KeysTypedWhileTooSmallReachTheFormWhenItGrows) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(tmux));
  tmux.SendText("0614");
  ASSERT_TRUE(tmux.WaitForCells(4, 8, "06/14/  "));
  tmux.Resize(60, 20);
  ASSERT_TRUE(tmux.WaitFor(kNotice));
  tmux.SendText("91Sant");
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForCells(4, 30, "Sant "));
  EXPECT_TRUE(tmux.WaitForCells(4, 8, "06/14/91"));
  ASSERT_TRUE(tmux.WaitForCursor({4, 34}));
  tmux.SendText("a Anita Park");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCursor({4, 60}));
  EXPECT_TRUE(tmux.WaitForCells(4, 30, "Santa Anita Park    "));
  ASSERT_NO_FATAL_FAILURE(FinishWithoutPrinting(tmux));
  EXPECT_TRUE(tmux.WaitForExit(0));
}

// Larger windows keep the 80 x 25 screen at their top left, the rest blank;
// a window that was too small in between gets the whole screen back.
TEST(WindowSizeE2e, ResizesWhileTypingKeepTheScreenWholeAtTheTopLeft) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(tmux));
  tmux.SendText("061491Santa");
  // The cursor is placed last in a frame: the screen is whole once it is there.
  ASSERT_TRUE(tmux.WaitForCursor({4, 35}));
  const std::vector<std::string> before = ScreenCells(tmux);

  tmux.SendText(" Ani");
  tmux.Resize(120, 40);  // while the keys are on their way
  tmux.SendText("ta");
  ASSERT_TRUE(tmux.WaitForCursor({4, 41}));
  tmux.SendText(" Pa");
  tmux.Resize(70, 22);
  ASSERT_TRUE(tmux.WaitFor(kNotice));
  tmux.SendText("rk");
  tmux.Resize(100, 30);
  ASSERT_TRUE(tmux.WaitForCursor({4, 46}));

  // The screen as before, with the whole track typed, and nothing beside it.
  std::vector<std::string> expected = before;
  const std::string typed = "Santa" + std::string(15, ' ');
  ASSERT_NE(before[3].find(typed), std::string::npos) << before[3];
  expected[3].replace(before[3].find(typed), typed.size(), "Santa Anita Park    ");
  std::vector<std::string> shown;
  EXPECT_TRUE(tmux.WaitUntil(
      [&] {
        shown = ScreenCells(tmux, 100);
        return IsWideScreen(shown, expected) && Lines(tmux.Screen()).size() <= 25;
      },
      [&] { return "the screen, 100 columns wide:\n" + Joined(shown); }));
  ASSERT_NO_FATAL_FAILURE(FinishWithoutPrinting(tmux));
  EXPECT_TRUE(tmux.WaitForExit(0));
}

// --- Ctrl-C, SIGTERM and SIGHUP on every screen -----------------------------

struct Stage {
  const char* name;
  void (*reach)(TmuxSession&);
  const char* shown;              // on the last screen, which stays readable
  bool resultsPrinted;            // the results' hard copy is in korvant.prn by then
  const char* closing = nullptr;  // the closing line said, when the race is kept
};

void AtLogo(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
}

void TypingTheDate(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(tmux));
  tmux.SendText("0614");
  ASSERT_TRUE(tmux.WaitForCells(4, 8, "06/14/  "));
}

void AtRanking(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(tmux));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Validation error"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
}

void AtFirstQuestion(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(AtRanking(tmux));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("results (y/n)?"));
}

void AnsweringTheFirstQuestion(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(AtFirstQuestion(tmux));
  tmux.SendText("y");
  ASSERT_TRUE(tmux.WaitFor("results (y/n)? y"));
}

void AtSecondQuestion(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(AnsweringTheFirstQuestion(tmux));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("input data (y/n)?"));
}

constexpr Stage kStages[] = {
    {"Logo", AtLogo, "Version " KORVANT_VERSION, false},
    {"RaceFormWhileTyping", TypingTheDate, "06/14/", false, "Race saved as 1 (korvant open 1)"},
    {"Ranking", AtRanking, "Press any key for next screen", false},
    {"FirstQuestion", AtFirstQuestion, "results (y/n)?", false},
    {"AnswerTyped", AnsweringTheFirstQuestion, "results (y/n)? y", false},
    {"SecondQuestion", AtSecondQuestion, "input data (y/n)?", true},
};

struct Way {
  const char* name;
  const char* key;  // the key that ends the program, or nullptr for the signal
  int signal;
  int status;
};

constexpr Way kWays[] = {
    {"CtrlC", "C-c", 0, 130},
    {"Sigterm", nullptr, SIGTERM, 143},
    {"Sighup", nullptr, SIGHUP, 129},
};

class ProgramEnds : public ::testing::TestWithParam<std::tuple<Stage, Way>> {};

TEST_P(ProgramEnds, WithTheSignalsStatusAndTheTerminalAsItWas) {
  const auto& [stage, way] = GetParam();
  ScratchFolder folder;
  TmuxSession tmux(KorvantUnderShell(folder));
  ASSERT_NO_FATAL_FAILURE(stage.reach(tmux));
  if (way.key != nullptr) {
    tmux.SendKeys({way.key});
  } else {
    ASSERT_EQ(kill(KorvantPid(folder), way.signal), 0);
  }
  ASSERT_TRUE(tmux.WaitFor(EndReport(way.status)));
  ExpectCleanEnd(tmux, EndReport(way.status), stage.shown,
                 stage.closing != nullptr ? std::vector<std::string>{stage.closing}
                                          : std::vector<std::string>{});
  const std::filesystem::path hardCopy = folder.path() / "korvant.prn";
  if (stage.resultsPrinted) {
    // What was printed before the end stays printed.
    EXPECT_NE(FileBytes(hardCopy).find("Results from K O R V A N T"), std::string::npos);
  } else {
    EXPECT_FALSE(std::filesystem::exists(hardCopy));
  }
  EXPECT_TRUE(EndTheShell(tmux));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ProgramEnds,
                         ::testing::Combine(::testing::ValuesIn(kStages),
                                            ::testing::ValuesIn(kWays)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// --- No terminal, unknown terminal ------------------------------------------

struct RefusalCase {
  const char* name;
  const char* redirect;
  const char* term;
  const char* line;
};

class Refused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, WithOneLineAndStatusTwo) {
  ScratchFolder folder;
  TmuxOptions options = KorvantUnderShell(folder, GetParam().redirect);
  options.term = GetParam().term;
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitFor(EndReport(2)));
  EXPECT_EQ(Lines(tmux.Screen()), (std::vector<std::string>{GetParam().line, EndReport(2)}));
  // Nothing reaches a redirected standard output.
  if (std::filesystem::exists(folder.path() / "out.txt")) {
    EXPECT_EQ(FileBytes(folder.path() / "out.txt"), "");
  }
  EXPECT_TRUE(EndTheShell(tmux));
}

INSTANTIATE_TEST_SUITE_P(
    NoUsableTerminal, Refused,
    ::testing::Values(RefusalCase{"InputFromDevNull", "</dev/null", "xterm-256color",
                                  "korvant: standard input is not a terminal"},
                      RefusalCase{"OutputToAFile", ">out.txt", "xterm-256color",
                                  "korvant: standard output is not a terminal"},
                      RefusalCase{"TerminalThatCannotPlaceTheCursor", "", "dumb",
                                  "korvant: the terminal type 'dumb' cannot place the cursor"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TermCase {
  const char* name;
  const char* term;
};

class UnknownTerminal : public ::testing::TestWithParam<TermCase> {};

// A terminal type without a description runs on the sequences every ANSI
// terminal knows, colours included.
TEST_P(UnknownTerminal, RunsOnAnsiSequencesAndLeavesTheTerminalClean) {
  ScratchFolder folder;
  TmuxOptions options = KorvantUnderShell(folder);
  options.term = GetParam().term;
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  EXPECT_TRUE(tmux.WaitForStyled(
      [](const StyledScreen& s) { return s.At(25, 30).fg == 0 && s.At(25, 30).bg == 7; },
      "the prompt in black on light grey"));
  EXPECT_TRUE(tmux.WaitForCells(1, 1, "┌"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCursor({4, 8}));
  tmux.SendText("061491");
  tmux.SendKeys({"C-End"});
  ASSERT_TRUE(tmux.WaitForCursor({21, 76}));  // the last field: horse 13's age
  EXPECT_TRUE(tmux.WaitForCells(4, 8, "06/14/91"));
  ASSERT_NO_FATAL_FAILURE(FinishWithoutPrinting(tmux));
  ASSERT_TRUE(tmux.WaitFor(EndReport(0)));
  ExpectCleanEnd(tmux, EndReport(0), "results (y/n)? n", {"Race saved as 1 (korvant open 1)"});
  EXPECT_TRUE(EndTheShell(tmux));
}

INSTANTIATE_TEST_SUITE_P(Types, UnknownTerminal,
                         ::testing::Values(TermCase{"NoSuchTerminal", "no-such-terminal"},
                                           TermCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A flood of pasted text -------------------------------------------------

// A number from /proc/<pid>/io, e.g. "rchar": all bytes the process has read.
long long ProcIo(int pid, const std::string& key) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string name; io >> name;) {
    long long value = 0;
    io >> value;
    if (name == key + ":") return value;
  }
  return -1;
}

// The program has read `bytes` in all and sleeps waiting for the next key:
// everything pasted before has been dealt with, so a key sent now is read
// as a new key and not dropped with the rest of the paste.
bool WaitingAfterReading(int pid, long long bytes) {
  std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
  std::string where;
  wchan >> where;
  return ProcIo(pid, "rchar") >= bytes && where.find("poll") != std::string::npos;
}

// The field takes what it holds and moves on; the next field refuses the
// first letter, and the rest of the paste goes with the refusal.
TEST(PasteE2e, TenThousandCharactersFillTheFieldAndTheFormGoesOn) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(tmux));
  tmux.SendText("061491");
  ASSERT_TRUE(tmux.WaitForCursor({4, 30}));
  const int pid = tmux.Pid();
  const long long readBefore = ProcIo(pid, "rchar");
  ASSERT_GT(readBefore, 0);

  std::string paste;
  while (paste.size() < 10000) paste += "Abcdefghij";
  tmux.SendText(paste);
  ASSERT_TRUE(tmux.WaitFor(kOnlyDigits));
  ASSERT_TRUE(
      tmux.WaitFor([&](const std::string&) { return WaitingAfterReading(pid, readBefore + 10000); },
                   "the program waiting for a key after reading the whole paste"));
  EXPECT_TRUE(tmux.WaitForCells(4, 30, "AbcdefghijAbcdefghij"));
  EXPECT_TRUE(tmux.WaitForCells(4, 60, "  "));  // the race number refused every letter
  EXPECT_TRUE(tmux.WaitForCursor({4, 60}));

  tmux.SendKeys({"Tab"});
  ASSERT_TRUE(tmux.WaitForCursor({4, 77}));
  ASSERT_NO_FATAL_FAILURE(FinishWithoutPrinting(tmux));
  EXPECT_TRUE(tmux.WaitForExit(0));
}

}  // namespace
}  // namespace korvant::e2e
