#pragma once
// A file written beside its destination and put in place whole: written to a
// temporary file in the same folder, flushed to disk, renamed over the
// destination and the folder flushed, so that the destination holds either
// its old or its new content. The old file's permissions are kept. A run
// ended by Ctrl-C, SIGTERM or SIGHUP meanwhile leaves no temporary file.

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "commands/fd_output.h"
#include "commands/removed_on_signal.h"
#include "system/unique_fd.h"

namespace korvant::commands {

struct FileFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Flushes the folder holding `path` to disk, so that a file renamed or made
// there lasts; 0, or the errno of the failure.
int FlushFolderOf(const std::string& path);

class ReplacingFile {
 public:
  // Creates the temporary file; throws FileFailure.
  explicit ReplacingFile(std::string path);
  // Removes the temporary file unless Commit put it in place.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  std::ostream& Stream() { return stream_; }
  // Puts the written content in place; throws FileFailure.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& step, int error);

  std::string path_;
  std::string temporary_;
  system::UniqueFd fd_;
  std::optional<RemovedOnSignal> removal_;
  std::unique_ptr<FdBuffer> buffer_;
  std::ostream stream_{nullptr};
  bool committed_ = false;
};

}  // namespace korvant::commands
