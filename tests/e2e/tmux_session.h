#pragma once
// End-to-end tests in a real terminal: a program runs in a detached tmux
// session of its own server, 80 x 25 unless told otherwise; the test types
// keys, reads the screen and waits for what it expects to appear.
//
//   korvant::e2e::TmuxSession tmux({.command = {KORVANT_BINARY}});
//   ASSERT_TRUE(tmux.WaitFor("Race date"));
//   tmux.SendKeys({"C-End", "Enter"});
//   tmux.SendText("12/25/88");
//   EXPECT_TRUE(tmux.WaitForExit(0));

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/styled_screen.h"

namespace korvant::e2e {

using namespace std::chrono_literals;

struct TmuxOptions {
  std::vector<std::string> command;  // the program and its arguments
  // Added to the program's environment, e.g. {"NO_COLOR", "1"}.
  std::vector<std::pair<std::string, std::string>> env;
  std::string term = "xterm-256color";  // TERM inside the pane
  int width = 80;
  int height = 25;
};

struct CursorPosition {
  int row;  // 1-based, as the program places it
  int col;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

class TmuxSession {
 public:
  // How long WaitFor keeps looking: generous, for a loaded machine.
  static constexpr std::chrono::milliseconds kTimeout = 30s;

  explicit TmuxSession(TmuxOptions options);
  ~TmuxSession();  // kills the server and whatever still runs in it
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux name ("Up", "C-Home", "S-Tab", "F10", "BSpace", "Escape",
  // "M-x", "C-c"), each sent as the terminal would send it.
  void SendKeys(std::initializer_list<std::string_view> keys);
  // Text typed exactly as given, one character after the other.
  void SendText(std::string_view text);
  // Bytes written to the program in one piece, as a paste or a slow link
  // delivers them (e.g. "\x1b\x1b": Esc twice within one read).
  void SendBytes(std::string_view bytes);

  std::string Screen();                // the visible rows, joined by '\n'
  std::string ScreenWithAttributes();  // the same with SGR sequences for colours
  std::string ScreenAndHistory();      // the rows scrolled off above, then the screen
  std::string Row(int row);            // one visible row, 1-based
  CursorPosition Cursor();
  bool CursorVisible();
  void Resize(int width, int height);
  // Sends the signal to the program (the command given; when that is a
  // shell, the shell).
  void Signal(int signal);
  int Pid();  // the program's process id
  // The program's exit status once it has ended.
  std::optional<int> ExitStatus();

  // The one wait of the harness: checks `holds` until it is true or the
  // timeout has passed; a failure carries `describe()` (say what was
  // expected and show the screen). Every check after a key goes through it,
  // since the program may show one part of its answer before another.
  ::testing::AssertionResult WaitUntil(const std::function<bool()>& holds,
                                       const std::function<std::string()>& describe,
                                       std::chrono::milliseconds timeout = kTimeout);

  // Until the screen holds `text` (or the predicate holds); a failure shows it.
  ::testing::AssertionResult WaitFor(std::string_view text,
                                     std::chrono::milliseconds timeout = kTimeout);
  ::testing::AssertionResult WaitFor(const std::function<bool(const std::string&)>& matches,
                                     std::string_view what,
                                     std::chrono::milliseconds timeout = kTimeout);
  // Until the screen no longer holds `text`.
  ::testing::AssertionResult WaitForGone(std::string_view text,
                                         std::chrono::milliseconds timeout = kTimeout);
  // Until the screen's cells, read with their colours, pass the check.
  ::testing::AssertionResult WaitForStyled(const std::function<bool(const StyledScreen&)>& matches,
                                           std::string_view what,
                                           std::chrono::milliseconds timeout = kTimeout);
  // Until the cells from (row, col) on read `text` exactly.
  ::testing::AssertionResult WaitForCells(int row, int col, std::string_view text,
                                          std::chrono::milliseconds timeout = kTimeout);
  // Until the cursor stands at `where`; with `visible`, also shown or hidden.
  ::testing::AssertionResult WaitForCursor(CursorPosition where,
                                           std::optional<bool> visible = std::nullopt,
                                           std::chrono::milliseconds timeout = kTimeout);
  // Until the program has ended; then checks its exit status.
  ::testing::AssertionResult WaitForExit(int status, std::chrono::milliseconds timeout = kTimeout);
  // Until the program has rung the terminal's bell.
  ::testing::AssertionResult WaitForBell(std::chrono::milliseconds timeout = kTimeout);

  // Runs any tmux command against this server and session; its output.
  std::string Tmux(std::vector<std::string> args);

 private:
  std::string Display(std::string_view format);

  std::string socket_;
  std::string socketPath_;
  std::string statusPath_;  // the program's exit status, written when it ends
};

// Quotes a word for the POSIX shell.
std::string ShellQuote(std::string_view word);

}  // namespace korvant::e2e
