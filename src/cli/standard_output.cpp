#include "cli/standard_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvant::cli {
namespace {

// Whatever the parent left (ignored or blocked), a closed pipe ends the run.
void DieOfClosedPipes() {
  ::signal(SIGPIPE, SIG_DFL);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &pipeSignal, nullptr);
}

}  // namespace

StandardOutput::StandardOutput() : buffer_(STDOUT_FILENO), stream_(&buffer_) {
  DieOfClosedPipes();
}

std::string StandardOutput::Finish() {
  stream_.flush();
  if (buffer_.Error() == EPIPE) {
    DieOfClosedPipes();
    ::raise(SIGPIPE);
  }
  if (buffer_.Error() != 0) return std::strerror(buffer_.Error());
  return stream_ ? "" : "the write failed";
}

}  // namespace korvant::cli
