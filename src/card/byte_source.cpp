/*
 * Feeds a card's bytes to its reader through one pull call, from a descriptor or from memory, each
 * call going on where the last stopped.
 */
#include "card/byte_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "card/cell_text.h"

namespace korvant::card {

FileSource::FileSource(const std::string& path) {
  if (path == "-") {
    fd_ = STDIN_FILENO;
    return;
  }
  owned_.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!owned_) throw ReadError{std::strerror(errno)};
  fd_ = owned_.Get();
}

FileSource::~FileSource() = default;

std::size_t FileSource::Read(char* buffer, std::size_t size) {
  // A signal can interrupt the read before any byte arrives (EINTR); that is no failure, so the
  // read is tried again.
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw ReadError{std::strerror(errno)};
  }
}

std::size_t TextSource::Read(char* buffer, std::size_t size) {
  // With maxPiece_ 4 and a larger buffer, ten bytes come as 4, 4, 2, then 0.
  const std::size_t n = std::min({size, maxPiece_, text_.size()});
  std::copy_n(text_.data(), n, buffer);
  text_.remove_prefix(n);
  return n;
}

std::string SourceName(const std::string& path) {
  return path == "-" ? "<stdin>" : ShownName(path);
}

}  // namespace korvant::card
