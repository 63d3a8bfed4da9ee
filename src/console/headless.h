#pragma once
// The headless backend: scripted keys, recorded tones and printed lines, and the
// screen model readable cell by cell. Tests and the fuzz target run on it.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"

namespace korvant::console {

// Thrown by ReadKey when the script has no keys left and no refill is set.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("scripted keys exhausted") {}
};

class ScriptedKeyboard : public Keyboard {
 public:
  // Adds keys at the end: key texts, or names such as "Enter" or "F10" in
  // AddNamed; AddText adds one key per character.
  void Add(const std::string& key) { keys_.push_back(key); }
  void AddNamed(std::string_view name);
  void AddText(std::string_view text);

  // Called whenever a key is read with the key about to be returned.
  std::function<void(const std::string&)> onRead;
  // Called when the script is empty and a key must be read; it may add keys.
  std::function<void()> onEmpty;

  std::string ReadKey() override;
  std::optional<std::string> TryReadKey() override;
  // Drops the keys that count as typed ahead.
  void DiscardTypeAhead() override;

  // Keys that count as typed ahead (TryReadKey sees them); 0 by default, so
  // that discarding type-ahead drops nothing of the script.
  size_t typeAhead = 0;
  size_t Pending() const { return keys_.size(); }
  size_t ReadCount() const { return readCount_; }

 private:
  std::deque<std::string> keys_;
  size_t readCount_ = 0;
};

class RecordingSpeaker : public Speaker {
 public:
  struct ToneEvent {
    int hertz;
    int ticks;
  };
  void Tone(int hertz, int ticks) override { tones.push_back({hertz, ticks}); }
  void Bell() override { ++bells; }
  std::vector<ToneEvent> tones;
  int bells = 0;
};

class RecordingPrinter : public Printer {
 public:
  void PrintLine(std::string_view line) override {
    lines.emplace_back(line);
    bytes += std::string(line) + "\r\n";
  }
  std::vector<std::string> lines;
  std::string bytes;  // exactly what a printer would receive
};

// A whole headless console in one object. Its console refers to its own
// members, so a copy would read and write the original's: it is not copied.
struct HeadlessConsole {
  HeadlessConsole() = default;
  HeadlessConsole(const HeadlessConsole&) = delete;
  HeadlessConsole& operator=(const HeadlessConsole&) = delete;

  Screen screen;
  ScriptedKeyboard keyboard;
  RecordingSpeaker speaker;
  RecordingPrinter printer;
  Console console{screen, keyboard, speaker, printer, kColorTextMode};
};

}  // namespace korvant::console
