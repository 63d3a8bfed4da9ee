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

constexpr const char* kProbe = TERMINAL_PROBE_PATH;
constexpr const char* kTitle = "KORVANT terminal probe";
constexpr const char* kBottomRow = "Bottom row of the probe screen";

TmuxOptions Probe(std::string term = "xterm-256color") {
  return TmuxOptions{.command = {kProbe}, .env = {{"LC_ALL", "C.UTF-8"}}, .term = std::move(term)};
}

// The probe under a shell that reports, once it ends, its exit status and
// whether the terminal's mode is exactly the one it started in.
TmuxOptions ProbeUnderShell(const std::string& redirect = "") {
  const std::string script =
      "trap : INT TERM HUP; before=$(stty -g); \"$0\" " + redirect +
      "; s=$?; after=$(stty -g); "
      "[ \"$before\" = \"$after\" ] && m=same || m=changed; echo \"[status $s, mode $m]\"";
  TmuxOptions options = Probe();
  options.command = {"sh", "-c", script, kProbe};
  return options;
}

int ProbePid(TmuxSession& tmux) {
  std::smatch match;
  const std::string row = tmux.Row(6);
  if (!std::regex_search(row, match, std::regex("pid ([0-9]+)"))) return -1;
  return std::stoi(match[1]);
}

TEST(TerminalE2e, ShowsTheScreenWithTheCursorWhereTheProgramPutIt) {
  TmuxSession tmux(Probe());
  ASSERT_TRUE(tmux.WaitFor(kTitle));
  EXPECT_EQ(tmux.Row(25).substr(0, 30), kBottomRow);
  EXPECT_EQ(tmux.Cursor(), (CursorPosition{10, 5}));
  EXPECT_NE(tmux.Row(6).find("Video mode 3, UTF-8 yes"), std::string::npos) << tmux.Row(6);
}

}  // namespace
}  // namespace korvant::e2e
