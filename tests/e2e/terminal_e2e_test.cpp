// The terminal backend in a real terminal: the probe program in tmux.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "e2e/styled_screen.h"
#include "e2e/tmux_session.h"

namespace korvant::e2e {
namespace {

// TERMINAL_PROBE_PATH has to come from the build as a string literal.
constexpr const char* kProbe = TERMINAL_PROBE_PATH;
constexpr const char* kTitle = "KORVANT terminal probe";
constexpr const char* kBottomRow = "Bottom row of the probe screen";

TmuxOptions Probe(std::string term = "xterm-256color") {
  return TmuxOptions{.command = {kProbe}, .env = {{"LC_ALL", "C.UTF-8"}}, .term = std::move(term)};
}

// The probe under a shell that reports, once it ends, its exit status and
// whether the terminal's mode is exactly the one it started in.
TmuxOptions ProbeUnderShell(const std::string& redirect = "") {
  // sh -c takes the word after the script as $0, so "$0" runs kProbe. The traps run a no-op
  // instead of ignoring the signals: the shell survives to print its report, while the probe
  // starts with the default actions. The redirect goes in unquoted, as shell syntax, and applies
  // to the probe alone, so both stty calls still read the pane's terminal.
  const std::string script =
      "trap : INT TERM HUP; before=$(stty -g); \"$0\" " + redirect +
      "; s=$?; after=$(stty -g); "
      "[ \"$before\" = \"$after\" ] && m=same || m=changed; echo \"[status $s, mode $m]\"";
  TmuxOptions options = Probe();
  options.command = {"sh", "-c", script, kProbe};
  return options;
}

// The probe's first screen, whole: its bottom row is drawn last of the
// cells, and the cursor is placed after every cell.
::testing::AssertionResult ProbeScreenShown(TmuxSession& tmux) {
  if (auto bottom = tmux.WaitForCells(25, 1, kBottomRow); !bottom) return bottom;
  return tmux.WaitForCursor({10, 5});
}

// Reads the number the probe prints on row 6, or gives -1 if none appears in time. The match holds
// iterators into row, so row has to live as long as match and must not change before the
// conversion.
int ProbePid(TmuxSession& tmux) {
  const std::regex pid("pid ([0-9]+)");
  std::smatch match;
  std::string row;
  if (!tmux.WaitUntil([&] { return std::regex_search(row = tmux.Row(6), match, pid); },
                      [] { return "no pid on row 6"; })) {
    return -1;
  }
  return std::stoi(match[1]);
}

// The harness sees the program's own exit status, also when Ctrl-C ended it.
TEST(TerminalE2e, ShowsTheScreenWithTheCursorWhereTheProgramPutIt) {
  TmuxSession tmux(Probe());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  EXPECT_TRUE(ProbeScreenShown(tmux));
  EXPECT_TRUE(tmux.WaitForCells(6, 1, "Video mode 3, UTF-8 yes"));
  tmux.SendKeys({"C-c"});
  // 130 is 128 plus SIGINT's number, 2.
  EXPECT_TRUE(tmux.WaitForExit(130));
}

struct KeyCase {
  std::string_view tmuxKey;
  std::string_view shownAs;
};

// The keys as tmux sends them: the same sequences as xterm.
constexpr KeyCase kKeys[] = {
    {"Up", "Up"},
    {"Down", "Down"},
    {"Left", "Left"},
    {"Right", "Right"},
    {"Home", "Home"},
    {"End", "End"},
    {"IC", "Ins"},
    {"DC", "Del"},
    {"PPage", "PgUp"},
    {"NPage", "PgDn"},
    {"BTab", "Shift-Tab"},
    {"C-Home", "Ctrl-Home"},
    {"C-End", "Ctrl-End"},
    {"C-Left", "Ctrl-Left"},
    {"C-Right", "Ctrl-Right"},
    {"C-PPage", "Ctrl-PgUp"},
    {"C-NPage", "Ctrl-PgDn"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"BSpace", "Backspace"},  // tmux sends 127
    {"C-h", "Backspace"},     // and this one 8
    {"Enter", "Enter"},
    {"C-j", "Enter"},  // a line feed
    {"Tab", "Tab"},
    {"Escape", "Esc"},
    {"M-x", "Ext-45"},  // Alt-x: not a key of the program's table
    {"z", "Char-z"},
};

TEST(TerminalE2e, EveryKeyArrivesAsItsKeyText) {
  TmuxSession tmux(Probe());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  int count = 0;
  // One key at a time, each confirmed before the next is sent. The running number tells equal
  // texts apart: BSpace must show "Key 28: Backspace" and C-h "Key 29: Backspace", so an old line
  // cannot pass for a new one. Waiting also keeps the lone Escape from running together with the
  // key after it.
  for (const auto& key : kKeys) {
    tmux.SendKeys({key.tmuxKey});
    const std::string shown = "Key " + std::to_string(++count) + ": " + std::string(key.shownAs);
    ASSERT_TRUE(tmux.WaitFor(shown)) << "after " << key.tmuxKey;
  }
}

TEST(TerminalE2e, MultibyteCharacterIsOneKey) {
  TmuxSession tmux(Probe());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
  // letter a would become part of \xa9.
  tmux.SendText(
      "\xc3\xa9"
      "a");  // e acute, then a
  // The number is the point: had the two bytes of the e acute counted as two keys, the a would be
  // key 3.
  ASSERT_TRUE(tmux.WaitFor("Key 2: Char-a"));
}

struct ColourCase {
  const char* name;
  const char* term;
  // Terminal palette number and boldness of text-mode colours 0 to 15.
  int palette[16];
  bool bold[16];
};

class TerminalColours : public ::testing::TestWithParam<ColourCase> {};

// Samples stand five columns apart, so colour c starts at column 1 + 5 * c: colour 12 at column
// 61. Row 3 holds the foregrounds and row 4 the backgrounds. All checks use a single capture,
// hence the wait for the whole screen first.
TEST_P(TerminalColours, ShowTheSixteenTextModeColours) {
  TmuxSession tmux(Probe(GetParam().term));
  ASSERT_TRUE(ProbeScreenShown(tmux));
  const StyledScreen screen(tmux.ScreenWithAttributes());
  for (int c = 0; c < 16; ++c) {
    const StyledCell cell = screen.At(3, 1 + 5 * c);
    // The label, such as "F07" or "F12", is checked first: a shifted layout then stops the test
    // here instead of showing up as wrong colours.
    ASSERT_EQ(screen.Text(3, 1 + 5 * c, 3), (c < 10 ? "F0" : "F") + std::to_string(c));
    EXPECT_EQ(cell.fg, GetParam().palette[c]) << "text-mode colour " << c;
    EXPECT_EQ(cell.bold, GetParam().bold[c]) << "text-mode colour " << c;
    // Palette entry 0 must be set explicitly; the terminal's own background would read as -1.
    EXPECT_EQ(cell.bg, 0) << "text-mode colour " << c;
  }
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(screen.At(4, 1 + 5 * c).bg, GetParam().palette[c]) << "background " << c;
  }
}

// Text-mode colours have blue in bit 0 and red in bit 2, the terminal palette the reverse, so 1
// maps to 4 and 3 to 6. Light red, 12, is 9 with sixteen colours; with eight it is 1, and only
// bold tells it from colour 4. The empty bold list of the first case means false throughout.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalColours,
    ::testing::Values(ColourCase{"Xterm256",
                                 "xterm-256color",
                                 {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15},
                                 {}},
                      // Eight colours: the bright ones are the base colours in bold.
                      ColourCase{"Screen",
                                 "screen",
                                 {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7},
                                 {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalE2e, NoColorRunsMonochromeWithAttributesForColours) {
  TmuxOptions options = Probe();
  options.env.emplace_back("NO_COLOR", "1");
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitFor("Video mode 7"));
  ASSERT_TRUE(ProbeScreenShown(tmux));
  const StyledScreen screen(tmux.ScreenWithAttributes());
  // -1 in every column means that no palette colour was set anywhere on the sample rows, gaps
  // between the samples included.
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(screen.At(3, col).fg, -1) << "column " << col;
    EXPECT_EQ(screen.At(4, col).bg, -1) << "column " << col;
  }
  // Without colours, bold marks the bright foreground and reverse the light background. Each check
  // has a counterpart that must lack the attribute, so setting it everywhere would fail.
  EXPECT_TRUE(screen.At(3, 5 * 15 + 1).bold);    // white
  EXPECT_FALSE(screen.At(3, 5 * 7 + 1).bold);    // light grey
  EXPECT_TRUE(screen.At(4, 5 * 7 + 1).reverse);  // on light grey
  EXPECT_FALSE(screen.At(4, 5 * 1 + 1).reverse);
}

TEST(TerminalE2e, UnknownTerminalTypeFallsBackToAnsi) {
  TmuxSession tmux(Probe("no-such-terminal-type"));
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  tmux.SendKeys({"C-End"});
  ASSERT_TRUE(tmux.WaitFor("Key 1: Ctrl-End"));
  // The title may show before the samples do, so this polls fresh captures instead of judging one.
  // Column 61 holds colour 12.
  EXPECT_TRUE(tmux.WaitForStyled(
      [](const StyledScreen& s) { return s.At(3, 5 * 12 + 1).fg == 1 && s.At(3, 5 * 12 + 1).bold; },
      "light red as red in bold"));
}

TEST(TerminalE2e, TerminalThatCannotPlaceTheCursorIsRefused) {
  TmuxOptions options = ProbeUnderShell();
  options.term = "dumb";
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitFor("[status 2, mode same]"));
  // The message stands on row 1, so the probe put nothing on the screen before refusing.
  EXPECT_EQ(tmux.Row(1), "terminal_probe: the terminal type 'dumb' cannot place the cursor");
}

TEST(TerminalE2e, WithoutATerminalOpenFailsWithOneLine) {
  TmuxSession tmux(ProbeUnderShell("</dev/null"));
  ASSERT_TRUE(tmux.WaitFor("[status 2, mode same]"));
  EXPECT_EQ(tmux.Row(1), "terminal_probe: standard input is not a terminal");
  // The message still reaches the pane with standard output sent away, so it has to come through
  // standard error.
  TmuxSession redirected(ProbeUnderShell(">/dev/null"));
  ASSERT_TRUE(redirected.WaitFor("[status 2, mode same]"));
  EXPECT_EQ(redirected.Row(1), "terminal_probe: standard output is not a terminal");
}

TEST(TerminalE2e, SmallWindowShowsANoticeAndTheScreenComesBackWithTheKeys) {
  TmuxSession tmux(Probe());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  tmux.Resize(60, 20);
  ASSERT_TRUE(tmux.WaitFor("at least 80 columns"));
  tmux.SendText("k");  // typed while there is no screen to type into
  tmux.Resize(100, 30);
  // Being key 1 shows that the k was kept while the notice was up, and that neither resize counted
  // as a key.
  ASSERT_TRUE(tmux.WaitFor("Key 1: Char-k"));
  EXPECT_TRUE(tmux.WaitForCells(1, 1, kTitle));
  EXPECT_TRUE(tmux.WaitForCells(25, 1, kBottomRow));
  EXPECT_TRUE(tmux.WaitForGone("at least"));
}

TEST(TerminalE2e, CtrlLRepaintsAGarbledScreenAndIsNoKey) {
  TmuxSession tmux(Probe());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  // Something else writes over the screen: straight to the pane's terminal.
  const std::string tty = tmux.Tmux({"display-message", "-p", "-t", "korvant", "#{pane_tty}"});
  // The path ends at the newline tmux prints after it. O_NOCTTY keeps the pane's terminal from
  // becoming the test's own controlling terminal.
  const int fd = open(tty.substr(0, tty.find('\n')).c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(fd, 0);
  const std::string garbage = "\x1b[2J\x1b[1;1HGARBAGE";
  ASSERT_EQ(write(fd, garbage.data(), garbage.size()), static_cast<ssize_t>(garbage.size()));
  close(fd);
  // The title has to be seen gone before Ctrl-L is sent; otherwise the next wait could succeed on
  // the old screen without a repaint.
  ASSERT_TRUE(tmux.WaitForGone(kTitle));
  tmux.SendKeys({"C-l"});
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  EXPECT_TRUE(tmux.WaitForGone("GARBAGE"));
  // Had Ctrl-L been passed on as a key, this a would be key 2.
  tmux.SendText("a");
  ASSERT_TRUE(tmux.WaitFor("Key 1: Char-a"));
}

struct EndCase {
  const char* name;
  bool busy;        // the program is not waiting for a key
  const char* key;  // the key that ends it, or nullptr for a signal
  int signal;
  // For an end by signal this is 128 plus its number: SIGINT 2 gives 130, SIGTERM 15 gives 143 and
  // SIGHUP 1 gives 129.
  int status;
};

class TerminalEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(TerminalEnds, WithItsStatusAndTheTerminalAsItWas) {
  TmuxSession tmux(ProbeUnderShell());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  // The number comes from the probe's own screen because TmuxSession::Pid() gives the child of the
  // pane's shell, which here is the reporting shell and not the probe.
  const int pid = ProbePid(tmux);
  // This must stay ahead of kill: ProbePid gives -1 on failure, and kill with -1 signals every
  // process the user may signal.
  ASSERT_GT(pid, 0);
  if (GetParam().busy) {
    tmux.SendText("b");
    // The key or signal may only follow once the probe says it is busy, or the case would test the
    // idle path again.
    ASSERT_TRUE(tmux.WaitFor("Busy, not reading keys"));
  }
  if (GetParam().key != nullptr) {
    tmux.SendKeys({GetParam().key});
  } else {
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
  }
  const std::string report = "[status " + std::to_string(GetParam().status) + ", mode same]";
  ASSERT_TRUE(tmux.WaitFor(report));
  // The last screen stays readable, and what follows comes below it.
  const std::string all = tmux.ScreenAndHistory();
  EXPECT_NE(all.find(kTitle), std::string::npos) << all;
  // The search runs across the newline, so the report must start in the first column directly
  // below the bottom row, with no blank line or leftover text between.
  EXPECT_NE(all.find(std::string(kBottomRow) + "\n" + report), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalEnds,
                         ::testing::Values(EndCase{"Normal", false, "q", 0, 0},
                                           EndCase{"CtrlC", false, "C-c", 0, 130},
                                           EndCase{"CtrlCWhileBusy", true, "C-c", 0, 130},
                                           EndCase{"Sigterm", false, nullptr, SIGTERM, 143},
                                           EndCase{"SigtermWhileBusy", true, nullptr, SIGTERM, 143},
                                           EndCase{"Sighup", false, nullptr, SIGHUP, 129},
                                           EndCase{"SighupWhileBusy", true, nullptr, SIGHUP, 129}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalE2e, FatalStopRestoresTheTerminalBeforeTheMessage) {
  TmuxSession tmux(ProbeUnderShell());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("[status 3, mode same]"));
  const std::string all = tmux.ScreenAndHistory();
  // Finding the message right under the bottom row shows that the screen was left in place and the
  // cursor moved below it before the message was written.
  EXPECT_NE(all.find(std::string(kBottomRow) + "\nterminal_probe: stopped on request"),
            std::string::npos)
      << all;
}

class TerminalSounds : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalSounds, RingTheTerminalsBell) {
  TmuxSession tmux(Probe());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  tmux.SendText(GetParam());
  ASSERT_TRUE(tmux.WaitForBell());
  // The letter that asks for the sound must also be counted as an ordinary key, so the probe goes
  // on reading keys after the bell.
  ASSERT_TRUE(tmux.WaitFor("Key 1: Char-" + std::string(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(BellAndTone, TerminalSounds, ::testing::Values("g", "t"));

}  // namespace
}  // namespace korvant::e2e
