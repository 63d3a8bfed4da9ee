#include "console/terminal/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/console.h"
#include "console/exit_request.h"
#include "console/terminal/exit_guard.h"
#include "console/terminal/locale_glyph.h"
#include "console/terminal/size_notice.h"
#include "console/terminal/terminfo_sequences.h"
#include "console/terminal/tty_mode.h"
#include "console/write_all.h"

namespace korvant::console {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

KeyDecoder::Tick Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool LocaleIsUtf8() {
  const std::string codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

// The cursor goes to the line after row 25, so that the shell's prompt
// comes below the last screen, which stays readable.
std::string RestoreBytes(const TermSequences& seq) {
  return seq.attrsOff + seq.cursorStyleReset + seq.showCursor + seq.moveTo(kRows - 1, 0) + "\r\n";
}

bool CheckTerminals(std::string& error) {
  if (!isatty(kIn)) {
    error = "standard input is not a terminal";
  } else if (!isatty(kOut)) {
    error = "standard output is not a terminal";
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool Terminal::StandardStreamsAreTerminals() {
  std::string unused;
  return CheckTerminals(unused);
}

std::unique_ptr<Terminal> Terminal::Open(Screen& screen, std::string& error) {
  if (!CheckTerminals(error)) return nullptr;
  auto seq = LoadTermSequences(Env("TERM"), kOut, error);
  if (!seq) return nullptr;
  if (!Env("NO_COLOR").empty()) seq->colors = 0;
  // No signal may end the program between the mode switch and its guard.
  exit_guard::SignalHold hold;
  termios original{};
  if (!EnterKeyByKeyMode(kIn, original, error)) return nullptr;
  if (!exit_guard::Arm(kIn, kOut, original, RestoreBytes(*seq), error)) {
    tcsetattr(kIn, TCSANOW, &original);
    return nullptr;
  }
  std::unique_ptr<Terminal> terminal(new Terminal(screen, std::move(*seq), LocaleIsUtf8()));
  terminal->HandleResize();
  return terminal;
}

Terminal::Terminal(Screen& screen, TermSequences seq, bool utf8)
    : screen_(screen),
      renderer_(std::move(seq), [utf8](char32_t ch) { return LocaleGlyph(ch, utf8); }),
      decoder_(utf8),
      utf8_(utf8),
      mono_(renderer_.Sequences().colors < 8) {}

Terminal::~Terminal() {
  Restore();
}

void Terminal::Restore() {
  if (restored_) return;
  restored_ = true;
  exit_guard::Disarm();
}

std::uint8_t Terminal::VideoMode() const {
  return mono_ ? kMonoTextMode : kColorTextMode;
}

std::string Terminal::ReadKey() {
  if (restored_) throw std::logic_error("ReadKey after the terminal was restored");
  for (;;) {
    if (const int signal = ExitSignal()) throw ExitRequest{signal};
    if (!small_) {
      if (auto key = TakeKey()) return *key;
    }
    Render();
    WaitForInput();
  }
}

std::optional<std::string> Terminal::TryReadKey() {
  if (restored_ || small_ || ExitSignal() != 0) return std::nullopt;
  PollNow();
  return small_ ? std::nullopt : TakeKey();
}

void Terminal::DiscardTypeAhead() {
  if (restored_) return;
  // While the window is too small typed keys stay unread in the terminal,
  // for the screen that comes back.
  while (!small_ && PollNow()) {
  }
  decoder_.DiscardTypeAhead(Now());
}

// Takes a resize and the bytes waiting, without waiting; true when bytes came.
bool Terminal::PollNow() {
  pollfd fds[] = {{exit_guard::WakeFd(), POLLIN, 0}, {kIn, POLLIN, 0}};
  if (poll(fds, 2, 0) <= 0) return false;
  if (fds[0].revents != 0) HandleResize();
  if (fds[1].revents == 0 || hungUp_) return false;
  return ReadInput(fds[1].revents);
}

std::optional<std::string> Terminal::TakeKey() {
  while (auto decoded = decoder_.Next(Now())) {
    if (decoded->id == KeyId::kRedraw) {
      renderer_.Invalidate();
    } else if (auto text = KeyText(*decoded)) {
      return text;
    }
  }
  return std::nullopt;
}

// Sleeps in poll until a byte, a resize or the end of the escape delay.
// While the window is too small only a resize can wake it: typed keys wait
// in the terminal until there is a screen to type into.
void Terminal::WaitForInput() {
  int timeout = -1;
  auto deadline = decoder_.Deadline();
  if (deadline && !small_) {
    timeout = static_cast<int>(std::max<KeyDecoder::Tick>(0, *deadline - Now()) + 1);
  }
  pollfd fds[] = {{exit_guard::WakeFd(), POLLIN, 0}, {kIn, POLLIN, 0}};
  if (poll(fds, small_ ? 1 : 2, timeout) <= 0) return;
  if (fds[0].revents != 0) HandleResize();
  if (!small_ && fds[1].revents != 0) ReadInput(fds[1].revents);
}

// Takes the bytes the terminal holds; true when some came. The key mode's
// reads never wait, so a Ctrl-C that empties the input queue between poll
// and read (the terminal's own flush) finds the key loop awake, not asleep in
// read. Nothing to read is a hang-up only when poll says so.
bool Terminal::ReadInput(short polled) {
  char buffer[4096];
  const ssize_t n = read(kIn, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), Now());
    return true;
  }
  const bool closed = n == 0 && (polled & (POLLHUP | POLLERR)) != 0;
  if (closed || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    // The terminal hung up without a SIGHUP reaching us.
    hungUp_ = true;
  }
  return false;
}

int Terminal::ExitSignal() const {
  if (const int signal = exit_guard::PendingSignal()) return signal;
  return hungUp_ ? SIGHUP : 0;
}

void Terminal::ExitAsSignal(int signal) {
  exit_guard::ExitAsSignal(signal);
}

void Terminal::HandleResize() {
  exit_guard::DrainWakeups();
  winsize size{};
  if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    cols_ = size.ws_col;
    rows_ = size.ws_row;
  }
  small_ = !FitsScreen(cols_, rows_);
  noticeShown_ = false;
  renderer_.Invalidate();
}

void Terminal::Render() {
  if (restored_) return;
  if (small_) {
    if (!noticeShown_) ShowSizeNotice();
    return;
  }
  if (!renderer_.Invalidated() && screen_.Revision() == renderedRevision_) return;
  renderedRevision_ = screen_.Revision();
  Write(renderer_.Render(screen_));
}

void Terminal::ShowSizeNotice() {
  const TermSequences& seq = renderer_.Sequences();
  Write(seq.attrsOff + seq.clear + seq.showCursor + SizeNotice(cols_, rows_));
  noticeShown_ = true;
}

void Terminal::Tone(int hertz, int ticks) {
  if (hertz > 0 && ticks > 0) Bell();
}

void Terminal::Bell() {
  if (!restored_) Write(renderer_.Sequences().bellSequence);
}

void Terminal::Write(const std::string& bytes) {
  exit_guard::SignalHold hold;
  WriteAll(kOut, bytes);  // a terminal that is gone leaves nothing to do
}

}  // namespace korvant::console
