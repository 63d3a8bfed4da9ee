#pragma once
// printf-style formatting into a string as long as the result needs, so that
// no figure is ever cut short by a fixed buffer.

#include <cstdio>
#include <stdexcept>
#include <string>

namespace korvant::text {

template <typename... Args>
std::string Printed(const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length < 0) throw std::runtime_error(std::string("cannot format ") + format);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

}  // namespace korvant::text
