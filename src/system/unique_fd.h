#pragma once
// The one owner of an open file descriptor: it closes the descriptor once,
// when it goes or is reset, and moves but never copies.

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace korvant::system {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }

  // Gives the descriptor up without closing it.
  int Release() noexcept { return std::exchange(fd_, -1); }
  // Closes the descriptor held, if any, and takes fd.
  void Reset(int fd = -1) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now: 0, or the errno of a close that failed (on some file systems
  // the last write's error comes only here). The descriptor is gone either
  // way, so it is never closed twice; EINTR leaves it closed on Linux.
  int Close() noexcept {
    if (fd_ < 0) return 0;
    if (::close(std::exchange(fd_, -1)) == 0 || errno == EINTR) return 0;
    return errno;
  }

 private:
  int fd_ = -1;
};

}  // namespace korvant::system
