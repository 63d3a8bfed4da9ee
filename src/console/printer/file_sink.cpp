// A printer file: the job's lines are appended to it.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/printer/sink.h"
#include "console/write_all.h"
#include "system/unique_fd.h"

namespace korvant::console {

namespace {

class FileSink final : public Sink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override { Close(); }

  SinkFault Open() override {
    fd_.Reset(open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd_) return "could not be opened " + Reason(errno);
    return std::nullopt;
  }

  SinkFault Write(std::string_view bytes) override {
    if (int error = WriteAll(fd_.Get(), bytes)) return "could not be written " + Reason(error);
    return std::nullopt;
  }

  SinkFault Close() override {
    // A file system may report a failed write only here.
    if (const int error = fd_.Close(); error != 0) return "could not be written " + Reason(error);
    return std::nullopt;
  }

 private:
  std::string path_;
  system::UniqueFd fd_;
};

}  // namespace

std::unique_ptr<Sink> MakeFileSink(std::string path) {
  return std::make_unique<FileSink>(std::move(path));
}

}  // namespace korvant::console
