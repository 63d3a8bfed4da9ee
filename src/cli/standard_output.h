#pragma once
// Standard output as every command writes it: one block buffer over fd 1. A
// reader that has gone away ends the program the way the shell's own tools
// end (by SIGPIPE, status 141, nothing said); any other failed write (a full
// disk) is the command's failure to report.

#include <ostream>
#include <string>

#include "commands/fd_output.h"

namespace korvant::cli {

class StandardOutput {
 public:
  StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  std::ostream& Stream() { return stream_; }
  // Flushes: empty when everything went out, else the system's reason.
  std::string Finish();

 private:
  commands::FdBuffer buffer_;
  std::ostream stream_;
};

}  // namespace korvant::cli
