#pragma once
// What the program is given to run on: the screen model and its devices.

#include <cstdint>

#include "console/devices.h"
#include "console/screen.h"

namespace korvant::console {

// The video mode byte of a colour text screen, and of a monochrome one.
inline constexpr std::uint8_t kColorTextMode = 3;
inline constexpr std::uint8_t kMonoTextMode = 7;

struct Console {
  Screen& screen;
  Keyboard& keyboard;
  Speaker& speaker;
  Printer& printer;
  std::uint8_t videoMode = kColorTextMode;  // what DetectVideo reads
};

}  // namespace korvant::console
