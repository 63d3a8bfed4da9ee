#include "commands/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "commands/creation_mask.h"

namespace korvant::commands {
namespace {

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The destination's permissions, or those a new file gets under the umask.
mode_t ModeFor(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  return 0666 & ~CreationMask();
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {
  std::vector<char> name(path_.begin(), path_.end());
  const std::string suffix = ".tmp-XXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) Fail("cannot write", errno);
  temporary_ = name.data();
  buffer_ = std::make_unique<FdBuffer>(fd_);
  stream_.rdbuf(buffer_.get());
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || fd_ < 0) return;
  stream_.rdbuf(nullptr);
  buffer_.reset();
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

void ReplacingFile::Fail(const std::string& step, int error) {
  throw FileFailure(path_ + ": " + step + ": " + std::strerror(error));
}

void ReplacingFile::Commit() {
  stream_.flush();
  if (buffer_->Error() != 0) Fail("cannot write", buffer_->Error());
  if (::fchmod(fd_, ModeFor(path_)) != 0) Fail("cannot set the permissions", errno);
  if (::fsync(fd_) != 0) Fail("cannot flush to disk", errno);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail("cannot put in place", errno);
  committed_ = true;
  stream_.rdbuf(nullptr);
  buffer_.reset();
  ::close(fd_);
  const int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) Fail("cannot flush the folder", errno);
  const int synced = ::fsync(folder);
  const int error = errno;
  ::close(folder);
  if (synced != 0) Fail("cannot flush the folder", error);
}

}  // namespace korvant::commands
