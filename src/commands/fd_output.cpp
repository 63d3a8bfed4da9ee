/*
 * Collects output in a fixed block and writes it to a descriptor that it does not own or close.
 * Overflow, sync and bulk writes all empty the block through Drain. The first errno sticks: from
 * then on Drain writes nothing and reports failure.
 */
#include "commands/fd_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvant::commands {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

FdBuffer::FdBuffer(int fd) : fd_(fd), buffer_(kBufferBytes) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FdBuffer::~FdBuffer() {
  Drain();
}

bool FdBuffer::Drain() {
  const char* next = pbase();
  while (error_ == 0 && next < pptr()) {
    // write() may take only part of the block, so the loop carries on from next; an interrupted
    // call is simply repeated.
    const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
    if (written >= 0) {
      next += written;
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  // The block is emptied after a failure too, so bytes that were not written are dropped.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

FdBuffer::int_type FdBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int FdBuffer::sync() {
  return Drain() ? 0 : -1;
}

std::streamsize FdBuffer::xsputn(const char* data, std::streamsize size) {
  std::streamsize done = 0;
  while (done < size) {
    if (pptr() == epptr() && !Drain()) return done;
    const std::streamsize room = epptr() - pptr();
    // With the block empty, 100,000 bytes go in as 65,536, then a drain, then 34,464.
    const std::streamsize part = size - done < room ? size - done : room;
    std::memcpy(pptr(), data + done, static_cast<std::size_t>(part));
    pbump(static_cast<int>(part));
    done += part;
  }
  return done;
}

std::string WriteFailure(std::ostream& out) {
  // Flushed first, so that a failure on bytes still buffered shows up in the check below.
  out.flush();
  const auto* fd = dynamic_cast<const FdBuffer*>(out.rdbuf());
  if (fd != nullptr && fd->Error() != 0) return std::strerror(fd->Error());
  return out ? "" : "the write failed";
}

}  // namespace korvant::commands
