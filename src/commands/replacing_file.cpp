/*
 * Writes through a stream into a temporary file beside the destination, which Commit turns into
 * the destination by a rename. The order in Commit matters: content and permissions are settled
 * and synced before the rename, and the folder is synced after it. Until the rename succeeds, both
 * the destructor and the signal guard can remove the temporary file.
 */
#include "commands/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "commands/creation_mask.h"
#include "system/held_signals.h"

namespace korvant::commands {
namespace {

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "out.csv" has no parent path, so its folder is the current one.
  return folder.empty() ? "." : folder;
}

// The destination's permissions, or those a new file gets under the umask.
mode_t ModeFor(const std::string& path) {
  struct stat old {};
  // The mask drops the file type from st_mode and keeps the permission, setuid, setgid and sticky
  // bits.
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  return 0666 & ~CreationMask();
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {
  // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> name(path_.begin(), path_.end());
  const std::string suffix = ".tmp-XXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  {
    // Held until the guard exists, so that no ending signal falls between creating the file and
    // registering it.
    const system::HeldSignals held;
    fd_.Reset(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd_) Fail("cannot write", errno);
    temporary_ = name.data();
    removal_.emplace(temporary_);
  }
  buffer_ = std::make_unique<FdBuffer>(fd_.Get());
  stream_.rdbuf(buffer_.get());
}

ReplacingFile::~ReplacingFile() {
  stream_.rdbuf(nullptr);
  buffer_.reset();
  if (committed_ || !fd_) return;
  fd_.Reset();
  ::unlink(temporary_.c_str());
}

void ReplacingFile::Fail(const std::string& step, int error) {
  throw FileFailure(path_ + ": " + step + ": " + std::strerror(error));
}

void ReplacingFile::Commit() {
  stream_.flush();
  if (buffer_->Error() != 0) Fail("cannot write", buffer_->Error());
  // mkostemp creates the file as 0600, whatever the destination had.
  if (::fchmod(fd_.Get(), ModeFor(path_)) != 0) Fail("cannot set the permissions", errno);
  if (::fsync(fd_.Get()) != 0) Fail("cannot flush to disk", errno);
  {
    const system::HeldSignals held;
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail("cannot put in place", errno);
    committed_ = true;
    removal_.reset();
  }
  stream_.rdbuf(nullptr);
  buffer_.reset();
  // From here on a failure still throws, but the new content already has the destination's name.
  if (const int error = fd_.Close(); error != 0) Fail("cannot write", error);
  if (const int error = FlushFolderOf(path_); error != 0) Fail("cannot flush the folder", error);
}

int FlushFolderOf(const std::string& path) {
  const system::UniqueFd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return errno;
  return ::fsync(folder.Get()) == 0 ? 0 : errno;
}

}  // namespace korvant::commands
