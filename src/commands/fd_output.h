#pragma once
// An output stream over a file descriptor with a block buffer, that keeps the
// system's reason when a write fails (a full disk, a closed pipe).

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace korvant::commands {

class FdBuffer : public std::streambuf {
 public:
  explicit FdBuffer(int fd);
  ~FdBuffer() override;
  FdBuffer(const FdBuffer&) = delete;
  FdBuffer& operator=(const FdBuffer&) = delete;
  // 0 while every write went through, else the errno of the first failure.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;

 private:
  bool Drain();

  int fd_;
  int error_ = 0;
  std::vector<char> buffer_;
};

// The reason a stream's writes failed, in the system's words when the stream
// writes through an FdBuffer; empty when the stream is good.
std::string WriteFailure(std::ostream& out);

}  // namespace korvant::commands
