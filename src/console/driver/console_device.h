#pragma once
// The console device "CON": a file channel whose text goes to the screen
// driver. The program opens it once and writes only driver commands to it.

#include <set>
#include <string_view>

#include "console/driver/screen_driver.h"

namespace korvant::console {

class ConsoleDevice {
 public:
  explicit ConsoleDevice(ScreenDriver& driver);

  // Opens the device on the lowest free channel number and returns it: 1 for
  // the first open, 2 for a second one, and so on.
  int Open();

  // Writes text to an open channel; lineEnd adds CR LF. Text for a channel
  // that is not open goes nowhere.
  void Print(int channel, std::string_view text, bool lineEnd);

 private:
  ScreenDriver& driver_;
  std::set<int> open_;
};

}  // namespace korvant::console
