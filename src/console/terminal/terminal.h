#pragma once
// The real console: shows the screen model in the terminal the program runs
// in and reads its keys. Only one can be open at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/devices.h"
#include "console/screen.h"
#include "console/terminal/frame_renderer.h"
#include "console/terminal/key_decoder.h"

namespace korvant::console {

class Terminal final : public Keyboard, public Speaker {
 public:
  // nullptr and a one-line reason in `error` when standard input or output is
  // not a terminal or the terminal cannot be set up. The program should have
  // set its locale (setlocale(LC_ALL, "")) before, so that UTF-8 is seen.
  static std::unique_ptr<Terminal> Open(Screen& screen, std::string& error);
  // Standard input and output are both terminals, so that Open may succeed.
  static bool StandardStreamsAreTerminals();
  ~Terminal() override;  // restores the terminal (same as Restore)
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows what changed, then waits without using the CPU until a key comes.
  // While the window is smaller than 80 x 25 it shows a notice and waits
  // for the window to grow; keys typed meanwhile are kept and come after.
  // Throws ExitRequest once an exit signal came or the terminal hung up.
  std::string ReadKey() override;
  // A key typed ahead, or nullopt at once (always, once the program is to
  // end). Renders nothing.
  std::optional<std::string> TryReadKey() override;
  // The signal the program is to end as (SIGHUP for a hang-up), or 0.
  int ExitSignal() const;
  // Restores the terminal and ends the program as that signal would.
  [[noreturn]] void ExitAsSignal(int signal);
  // Reads what the terminal holds and drops it; a key still arriving (an Esc
  // within its delay, a sequence split by a slow link) is dropped whole once
  // it is complete.
  void DiscardTypeAhead() override;
  void Tone(int hertz, int ticks) override;  // the terminal bell
  void Bell() override;                      // the terminal bell
  std::uint8_t VideoMode() const;            // 7 when monochrome, else 3
  bool Utf8() const { return utf8_; }
  void Render();  // shows the model now
  // Puts the terminal back as it was, leaving the last screen readable and
  // the cursor on the line below it. Idempotent.
  void Restore();

 private:
  Terminal(Screen& screen, TermSequences seq, bool utf8);

  std::optional<std::string> TakeKey();
  void WaitForInput();
  bool PollNow();
  bool ReadInput(short polled);
  void HandleResize();
  void ShowSizeNotice();
  void Write(const std::string& bytes);

  Screen& screen_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  bool utf8_;
  bool mono_;
  bool small_ = false;
  bool noticeShown_ = false;
  bool restored_ = false;
  bool hungUp_ = false;
  int cols_ = kCols;
  int rows_ = kRows;
  std::uint64_t renderedRevision_ = 0;
};

}  // namespace korvant::console
