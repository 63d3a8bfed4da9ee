#pragma once
// The terminal mode the program reads keys in: byte by byte, no echo, no
// flow control, and reads that never wait. Ctrl-C still interrupts; suspend
// and quit keys are off, because a stopped or dumped program would leave the
// terminal unusable.

#include <termios.h>

#include <string>

namespace korvant::console {

termios KeyByKeyMode(const termios& original);

// Switches `fd` to KeyByKeyMode, keeping the mode it had in `original`.
bool EnterKeyByKeyMode(int fd, termios& original, std::string& error);

}  // namespace korvant::console
