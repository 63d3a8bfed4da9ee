#pragma once
// The most heap a stretch of code holds at once, counted through the
// sanitizer allocator's hooks, so that a fuzz target can hold the code it
// drives to a memory bound whatever the input. Only for the fuzz build: the
// hooks are the sanitizer runtime's.

#include <cstddef>

namespace korvant::fuzz {

class HeapPeak {
 public:
  // Installs the hooks; once, before the first Start.
  static void Install();
  // Starts a measure: what is held from here on counts.
  static void Start();
  // What the harness allocates between Pause and Resume and still holds
  // does not count (nor what it frees of its own there).
  static void Pause();
  static void Resume();
  // Ends the measure: the peak since Start, in bytes.
  static std::size_t Stop();
};

}  // namespace korvant::fuzz
