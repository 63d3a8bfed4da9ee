#pragma once
// printf-style formatting into a string as long as the result needs, so that
// no figure is ever cut short by a fixed buffer.

#include <cstdio>
#include <stdexcept>
#include <string>

namespace korvant::text {

template <typename... Args>
std::string Printed(const char* format, Args... args) {
  // Most figures fit the first try; a longer one is formatted again at its length.
  char first[256];
  const int length = std::snprintf(first, sizeof first, format, args...);
  if (length < 0) throw std::runtime_error(std::string("cannot format ") + format);
  if (static_cast<std::size_t>(length) < sizeof first)
    return std::string(first, static_cast<std::size_t>(length));
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

}  // namespace korvant::text
