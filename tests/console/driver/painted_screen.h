#pragma once
// The built-in screens as the program sees them after ShowScreen.

#include <string_view>

#include "console/driver/screen_driver.h"

namespace korvant::console {

inline Screen PaintedScreen(std::string_view name, bool unicodeBoxes) {
  Screen screen;
  ScreenDriver driver(screen, unicodeBoxes);
  driver.Write("~x:l=krvt1.pak/");
  screen.Clear();
  driver.Write("~x:S=" + std::string(name) + "/\r\n");
  return screen;
}

}  // namespace korvant::console
