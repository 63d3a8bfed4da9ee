#include "console/printer/sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvant::console {

std::unique_ptr<Sink> MakeSink(const Destination& destination) {
  if (destination.kind == Destination::Kind::kCommand) return MakeCommandSink(destination.words);
  return MakeFileSink(destination.path);
}

std::string Reason(int error) {
  return "(" + std::string(std::strerror(error)) + ")";
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace korvant::console
