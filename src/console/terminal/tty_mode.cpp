#include "console/terminal/tty_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvant::console {

termios KeyByKeyMode(const termios& original) {
  termios mode = original;
  mode.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
  mode.c_lflag |= ISIG;
  mode.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | INPCK);
  // A read takes what is there and never waits: the program waits in poll,
  // where a signal always wakes it.
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  return mode;
}

bool EnterKeyByKeyMode(int fd, termios& original, std::string& error) {
  if (tcgetattr(fd, &original) != 0) {
    error = std::string("cannot read the terminal's mode: ") + std::strerror(errno);
    return false;
  }
  const termios mode = KeyByKeyMode(original);
  if (tcsetattr(fd, TCSANOW, &mode) != 0) {
    error = std::string("cannot set the terminal's mode: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace korvant::console
