/*
 * Replays the scripted keys through the program on a headless console and measures the time
 * between key reads. A hook on the keyboard does the timing: each read ends the engine's interval
 * for the key before it, renders the screen, and starts the next interval. The samples of all runs
 * are pooled, and the medians and 99th percentiles are taken over the pool. The first run is also
 * checked against the expected race, so that the timings belong to keys that did what the script
 * meant.
 */
#include "engine_bench.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/headless.h"
#include "console/terminal/frame_renderer.h"
#include "program/race_program.h"
#include "race_script.h"
#include "stats.h"

namespace korvant::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kXtermColors = 256;

double Nanoseconds(Clock::time_point from, Clock::time_point to) {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count());
}

// Nanoseconds from all runs together. A run adds one render sample per read but one engine sample
// fewer, since its first read has no key before it.
struct Samples {
  std::vector<double> engine;
  std::vector<double> render;
};

// The first place where the run's race differs from the typed one, or "".
std::string RaceDifference(const race::RaceProgram& program) {
  const ExpectedRace& want = WholeRace();
  if (!program.Card().TrackName.starts_with(want.track)) return "track " + program.Card().TrackName;
  for (size_t h = 0; h < want.names.size(); ++h) {
    // The program's arrays are read from index 1 for horses and factors, while the expected race
    // counts from 0; hence the + 1.
    const std::string& name = program.Card().HorseNames[h + 1];
    if (!name.starts_with(want.names[h])) return "horse " + std::to_string(h + 1) + " " + name;
    for (size_t f = 0; f < want.ratings[h].size(); ++f) {
      const float rating = program.Result().RawRatings[h + 1][f + 1];
      // Exact comparison is enough here: the expected ratings are small whole numbers, which a
      // float holds without rounding.
      if (rating != static_cast<float>(want.ratings[h][f])) {
        return "horse " + std::to_string(h + 1) + " factor " + std::to_string(f + 1) + " rating " +
               std::to_string(rating);
      }
    }
  }
  return "";
}

// One whole run; the renderer draws before each key is read, as the terminal does.
void RunOnce(const std::vector<ScriptKey>& script, Samples& samples, bool check) {
  console::HeadlessConsole hc;
  console::ScreenDriver driver(hc.screen, true);
  console::ConsoleDevice device(driver);
  race::RaceProgram program(hc.console, device);
  console::FrameRenderer renderer(console::AnsiSequences(kXtermColors));
  for (const ScriptKey& key : script) hc.keyboard.Add(key.keyText);
  Clock::time_point resumed = Clock::now();
  bool first = true;
  // The hook holds references to locals of this function, so it may only be called while RunOnce
  // is active. With three reads it records three render samples and two engine samples; the work
  // after the last read gets none.
  hc.keyboard.onRead = [&](const std::string&) {
    const auto asked = Clock::now();
    if (!first) samples.engine.push_back(Nanoseconds(resumed, asked));
    first = false;
    const std::string bytes = renderer.Render(hc.screen);
    resumed = Clock::now();
    samples.render.push_back(Nanoseconds(asked, resumed));
  };
  program.Run();
  // Keys left over mean that the samples cover only part of the script.
  if (hc.keyboard.Pending() != 0) throw std::runtime_error("the run ended before its last key");
  if (!check) return;
  if (const std::string wrong = RaceDifference(program); !wrong.empty()) {
    throw std::runtime_error("the scripted keys did not type the expected race: " + wrong);
  }
}

}  // namespace

EngineTiming TimeEngine(int runs) {
  const std::vector<ScriptKey> script = WholeRaceRun();
  Samples samples;
  // Only run 0 is compared with the expected race, as every run gets the same script.
  for (int run = 0; run < runs; ++run) RunOnce(script, samples, run == 0);
  EngineTiming timing;
  timing.runs = runs;
  timing.keysPerRun = script.size();
  timing.medianKeyNs = Median(samples.engine);
  timing.p99KeyNs = Quantile(samples.engine, 0.99);
  timing.medianRenderNs = Median(samples.render);
  timing.p99RenderNs = Quantile(samples.render, 0.99);
  return timing;
}

}  // namespace korvant::bench
