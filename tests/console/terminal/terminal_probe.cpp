// A small program for the terminal's end-to-end tests: it shows a screen with
// the sixteen colours and names every key it reads.
//   q  ends normally            x  stops with an error (as a fatal stop would)
//   b  busy: stops reading keys  i  switches between the two cursor shapes
//   g  rings the bell            t  sounds a tone

#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "console/exit_request.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal/terminal.h"
#include "system/held_signals.h"

namespace {

using korvant::console::Screen;
using korvant::console::Terminal;

// A readable name for any key text.
std::string NameOf(const std::string& key) {
  std::string name = korvant::console::KeyName(key);
  if (name != key) return name;
  const auto code = [&](std::size_t i) { return static_cast<unsigned char>(key[i]); };
  if (key.size() == 2 && key[0] == '\0') return "Ext-" + std::to_string(code(1));
  if (key.size() == 1 && code(0) >= 32 && code(0) < 127) return "Char-" + key;
  return key.size() == 1 ? "Code-" + std::to_string(code(0)) : "Text-" + std::to_string(key.size());
}

void PaintColours(Screen& screen) {
  for (int c = 0; c < 16; ++c) {
    const std::string label = (c < 10 ? "F0" : "F") + std::to_string(c);
    for (int i = 0; i < 3; ++i) screen.PutCell(3, 1 + 5 * c + i, label[i], c, 0);
  }
  for (int c = 0; c < 8; ++c) {
    const std::string label = "B" + std::to_string(c);
    for (int i = 0; i < 2; ++i) screen.PutCell(4, 1 + 5 * c + i, label[i], 15, c);
  }
}

void PaintProbe(Screen& screen, const Terminal& terminal) {
  screen.SetColor(15, 1, 0);
  screen.Locate(1, 1);
  screen.Print("KORVANT terminal probe");
  screen.SetColor(7, 0, 0);
  PaintColours(screen);
  screen.Locate(6, 1);
  screen.Print("Video mode " + std::to_string(terminal.VideoMode()) + ", UTF-8 " +
               (terminal.Utf8() ? "yes" : "no") + ", pid " + std::to_string(getpid()));
  screen.Locate(25, 1);
  screen.Print("Bottom row of the probe screen");
}

void ShowKey(Screen& screen, int count, const std::string& key) {
  screen.SetColor(14, 0, 0);
  screen.Locate(8, 1);
  std::string line = "Key " + std::to_string(count) + ": " + NameOf(key);
  line.resize(60, ' ');
  screen.Print(line);
  screen.Locate(10, 5);
}

void ToggleCursorShape(Screen& screen) {
  const bool block = screen.GetCursor().shapeStart == 3;
  screen.SetCursorShape(block ? 6 : 3, 7);
}

// Like a program between two key waits: an exit signal is acted on once it
// has come, as the key loop would. The signals are held between the check and
// the sleep, so that one arriving in that gap still wakes sigsuspend; a plain
// pause() would sleep through it.
[[noreturn]] void StayBusy(Screen& screen, Terminal& terminal) {
  screen.Locate(9, 1);
  screen.Print("Busy, not reading keys");
  const sigset_t ending = korvant::system::EndingSignalsAnd();
  sigset_t open;
  sigprocmask(SIG_BLOCK, &ending, &open);
  terminal.Render();
  for (;;) {
    if (const int signal = terminal.ExitSignal()) terminal.ExitAsSignal(signal);
    sigsuspend(&open);
  }
}

int RunProbe(Screen& screen, Terminal& terminal) {
  PaintProbe(screen, terminal);
  screen.Locate(10, 5);
  for (int count = 1;; ++count) {
    const std::string key = terminal.ReadKey();
    ShowKey(screen, count, key);
    if (key == "q") return 0;
    if (key == "x") throw std::runtime_error("stopped on request");
    if (key == "b") StayBusy(screen, terminal);
    if (key == "i") ToggleCursorShape(screen);
    if (key == "g") terminal.Bell();
    if (key == "t") terminal.Tone(500, 9);
  }
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  Screen screen;
  std::string error;
  auto terminal = Terminal::Open(screen, error);
  if (!terminal) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 2;
  }
  try {
    return RunProbe(screen, *terminal);
  } catch (const korvant::console::ExitRequest& request) {
    terminal->ExitAsSignal(request.signal);
  } catch (const std::exception& e) {
    terminal->Restore();
    std::fprintf(stderr, "terminal_probe: %s\n", e.what());
    return 3;
  }
}
