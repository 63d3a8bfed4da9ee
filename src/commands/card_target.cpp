/*
 * Works out at construction what the output name leads to, following symbolic links by hand one at
 * a time, and opens nothing yet. The constructor either throws or leaves path_ at the end of the
 * links and kind_ saying how to write there. Open picks the stream by kind_, and Commit, called
 * after the card is written, finishes what Open set up: a ReplacingFile, or an FdBuffer over
 * through_. For standard output Commit does nothing.
 */
#include "commands/card_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace korvant::commands {
namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The kernel's rule for links in sticky, world-writable folders (/tmp): a
// link is followed only by its owner or when it belongs to the folder's owner.
bool FollowedThere(const std::string& link, const struct stat& linkInfo) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return true;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  // In a /tmp of mode 1777 owned by root, user 1000 may follow their own link or root's, but not
  // one of user 1001.
  return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
}

// Where the link points, a relative target taken from the link's folder.
std::string LinkTarget(const std::string& link, int& error) {
  std::vector<char> target(PATH_MAX);
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  // readlink() cuts a long target short without an error, so a length that fills the buffer counts
  // as too long.
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
    error = length < 0 ? errno : ENAMETOOLONG;
    return {};
  }
  const std::filesystem::path to(std::string(target.data(), static_cast<std::size_t>(length)));
  return to.is_absolute() ? to.string() : (std::filesystem::path(FolderOf(link)) / to).string();
}

}  // namespace

CardTarget::CardTarget(const std::string& output) : given_(output) {
  if (output.empty() || output == "-") return;
  kind_ = Kind::kReplaced;
  path_ = output;
  struct stat info {};
  for (int links = 0;; ++links) {
    if (::lstat(path_.c_str(), &info) != 0) {
      // A link to a missing name ends here too: path_ is already the target, so that is what gets
      // created, not the link replaced.
      if (errno == ENOENT) return;  // a new file
      Fail("cannot write", errno);
    }
    if (!S_ISLNK(info.st_mode)) break;
    // links counts those already followed, so 40 are followed and a 41st fails, which also ends a
    // loop of links.
    if (links == kMostLinks) Fail("cannot write", ELOOP);
    if (!FollowedThere(path_, info))
      throw FileFailure(given_ +
                        ": refused: a symbolic link another user owns, in a sticky folder "
                        "anyone may write to, is not followed");
    int error = 0;
    path_ = LinkTarget(path_, error);
    if (error != 0) Fail("cannot follow the link", error);
  }
  if (S_ISDIR(info.st_mode)) Fail("cannot write", EISDIR);
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode)) {
    kind_ = Kind::kWrittenThrough;
  } else if (!S_ISREG(info.st_mode)) {
    throw FileFailure(given_ + ": cannot write: not a file, a device or a FIFO");
  }
  // With the effective IDs, as opening it would be judged.
  if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) Fail("cannot write", errno);
}

void CardTarget::Fail(const std::string& step, int error) const {
  throw FileFailure(given_ + ": " + step + ": " + std::strerror(error));
}

std::ostream& CardTarget::Open(std::ostream& out) {
  switch (kind_) {
    case Kind::kStandardOutput:
      return out;
    case Kind::kReplaced:
      file_ = std::make_unique<ReplacingFile>(path_);
      return file_->Stream();
    case Kind::kWrittenThrough:
      break;
  }
  through_.Reset(::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!through_) Fail("cannot write", errno);
  buffer_ = std::make_unique<FdBuffer>(through_.Get());
  // stream_ was built without a buffer and so starts in a failed state; rdbuf() clears that as it
  // attaches the buffer.
  stream_.rdbuf(buffer_.get());
  return stream_;
}

void CardTarget::Commit() {
  if (file_) return file_->Commit();
  if (!buffer_) return;
  stream_.flush();
  if (buffer_->Error() != 0) Fail("cannot write", buffer_->Error());
  // The order matters: the stream lets go of the buffer before it is freed, and the buffer, which
  // drains when destroyed, goes before its descriptor closes.
  stream_.rdbuf(nullptr);
  buffer_.reset();
  if (const int error = through_.Close(); error != 0) Fail("cannot write", error);
}

}  // namespace korvant::commands
