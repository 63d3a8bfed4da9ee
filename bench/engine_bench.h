#pragma once
// The program's own time per key, without a terminal: the whole run on the
// headless console, again and again, timing each key from the moment it is
// delivered to the moment the program asks for the next one.

#include <cstddef>
#include <string>

namespace korvant::bench {

struct EngineTiming {
  int runs = 0;
  std::size_t keysPerRun = 0;
  double medianKeyNs = 0;  // the engine's work for one key
  double p99KeyNs = 0;
  double medianRenderNs = 0;  // turning the screen into terminal bytes afterwards
  double p99RenderNs = 0;
};

// Runs WholeRaceRun `runs` times; throws when a run does not end with the
// race the keys typed.
EngineTiming TimeEngine(int runs);

}  // namespace korvant::bench
