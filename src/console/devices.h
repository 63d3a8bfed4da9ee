#pragma once
// The devices the program reaches besides the screen: keyboard, speaker and
// printer. Each has a terminal backend and a headless one for tests.

#include <optional>
#include <string>
#include <string_view>

namespace korvant::console {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits, without using the CPU, until a key comes and returns its text.
  virtual std::string ReadKey() = 0;
  // A key already typed ahead, or nullopt at once when there is none.
  virtual std::optional<std::string> TryReadKey() = 0;
  // Drops every key typed ahead, a key whose bytes are still arriving
  // included; never waits. Every keyboard says how, so that one wrapped in
  // another forwards it rather than draining through TryReadKey, which would
  // leave such a key behind.
  virtual void DiscardTypeAhead() = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A tone of the given pitch for a number of clock ticks of 1/18.2 second.
  virtual void Tone(int hertz, int ticks) = 0;
  // The bell character written to the console.
  virtual void Bell() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints one line; the printer ends it with CR LF.
  virtual void PrintLine(std::string_view line) = 0;
};

}  // namespace korvant::console
