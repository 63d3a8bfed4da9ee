#pragma once
// The one way the program writes a buffer to a descriptor.

#include <string_view>

namespace korvant::console {

// Writes all of `bytes` to `fd`, going on after interrupted and partial
// writes. Answers 0, or the errno of the write that failed. Safe to call
// from a signal handler: it calls nothing but write.
int WriteAll(int fd, std::string_view bytes);

}  // namespace korvant::console
