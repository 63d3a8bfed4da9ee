/*
 * Numbers console channels from 1 and passes text for open ones to the screen driver.
 */
#include "console/driver/console_device.h"

namespace korvant::console {

ConsoleDevice::ConsoleDevice(ScreenDriver& driver) : driver_(driver) {}

int ConsoleDevice::Open() {
  // With channels 1 and 2 open, the search stops at 3.
  int channel = 1;
  while (open_.count(channel) != 0) ++channel;
  open_.insert(channel);
  return channel;
}

void ConsoleDevice::Print(int channel, std::string_view text, bool lineEnd) {
  if (open_.count(channel) == 0) return;
  driver_.Write(text);
  if (lineEnd) driver_.Write("\r\n");
}

}  // namespace korvant::console
