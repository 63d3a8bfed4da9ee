#include "store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "store/race_store.h"
#include "system/unique_fd.h"

namespace korvant::store {
namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr size_t kHeaderSize = 100;

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw StoreError(path + ": " + why + "; the file was left as it is");
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// Reads up to the header's size; fewer bytes only at the end of the file.
size_t ReadHeader(int fd, std::array<char, kHeaderSize>& header) {
  size_t got = 0;
  while (got < header.size()) {
    const ssize_t n = read(fd, header.data() + got, header.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

void CheckHeader(const std::string& path) {
  const system::UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) Refuse(path, "cannot read the store (" + ErrnoText() + ")");
  std::array<char, kHeaderSize> header{};
  const size_t got = ReadHeader(file.Get(), header);
  if (got < kHeaderSize || std::string_view(header.data(), kSqliteMagic.size()) != kSqliteMagic)
    Refuse(path, "not a KORVANT store (the file is not a SQLite database)");
}

std::string ParentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

// mkdir -p with 0700 for every folder it makes.
void MakeFolders(const std::string& folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) throw StoreError(folder + ": not a folder, cannot hold the store");
    return;
  }
  MakeFolders(ParentOf(folder));
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw StoreError(folder + ": cannot create the store's folder (" + ErrnoText() + ")");
}

}  // namespace

FileState InspectStoreFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return FileState::kMissing;
    Refuse(path, "cannot reach the store (" + ErrnoText() + ")");
  }
  if (S_ISDIR(info.st_mode)) Refuse(path, "a folder, not a KORVANT store");
  if (!S_ISREG(info.st_mode)) Refuse(path, "not a regular file, not a KORVANT store");
  if (info.st_size == 0) {
    if (access(path.c_str(), R_OK) != 0)
      Refuse(path, "cannot read the store (" + ErrnoText() + ")");
    return FileState::kEmpty;
  }
  CheckHeader(path);
  return FileState::kDatabase;
}

void CreateStoreFile(const std::string& path) {
  MakeFolders(ParentOf(path));
  const system::UniqueFd file(
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file && errno != EEXIST)
    throw StoreError(path + ": cannot create the store (" + ErrnoText() + ")");
}

}  // namespace korvant::store
