/*
 * Turns a clock reading into UTC text of whole seconds.
 */
#include "store/save_time.h"

#include <ctime>

namespace korvant::store {

std::string FormatSaveTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  // gmtime_r fills our own struct, so threads share nothing.
  gmtime_r(&seconds, &utc);
  char text[32];
  const size_t size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return std::string(text, size);
}

}  // namespace korvant::store
