/*
 * Examines the path of a store with plain file calls before SQLite opens it, and makes an empty
 * file there when asked. InspectStoreFile sorts the path into missing, empty or database, reading
 * the header of a database. On a missing file the opening code calls CreateStoreFile and inspects
 * again, and it passes an empty file to TakeUpEmptyFile. No content is written here: the changes
 * are new folders, a new empty file and a file's mode. What cannot be used ends in a StoreError.
 */
#include "store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "store/race_store.h"
#include "system/unique_fd.h"

namespace korvant::store {
namespace {

// The length is given because the magic ends in a null byte; a view made from the literal alone
// would stop at 15 characters.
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
    // A read may give fewer bytes than asked for, so each one continues where the last stopped.
    const ssize_t n = read(fd, header.data() + got, header.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

// The bytes 00 00 01 02 give 258. Without the unsigned cast a byte from 0x80 up could be
// sign-extended and overwrite the higher bits.
std::uint32_t BigEndianAt(const std::array<char, kHeaderSize>& header, size_t offset) {
  std::uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value = (value << 8) | static_cast<unsigned char>(header[offset + k]);
  return value;
}

StoreHeader ReadStoreHeader(const std::string& path) {
  const system::UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) Refuse(path, "cannot read the store (" + ErrnoText() + ")");
  std::array<char, kHeaderSize> header{};
  const size_t got = ReadHeader(file.Get(), header);
  // The length is tested first, so the fixed offsets below lie within bytes really read.
  if (got < kHeaderSize || std::string_view(header.data(), kSqliteMagic.size()) != kSqliteMagic)
    Refuse(path, "not a KORVANT store (the file is not a SQLite database)");
  StoreHeader read;
  read.userVersion = BigEndianAt(header, 60);
  read.applicationId = BigEndianAt(header, 68);
  read.writeAheadLog = header[18] == 2 && header[19] == 2;
  return read;
}

// "/a/b.db" gives "/a", "/b.db" gives "/", and a bare "b.db" gives an empty string, meaning the
// current folder.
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
  // Another process may have made the folder since the stat above, so EEXIST is no failure.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw StoreError(folder + ": cannot create the store's folder (" + ErrnoText() + ")");
}

// A link whose target is missing is reported as what it is. Nothing is made
// through it: most often the store's disk or folder is not there, and a new
// store at the target would split the races in two without a word.
[[noreturn]] void RefuseDanglingLink(const std::string& path) {
  std::string target(4096, '\0');
  const ssize_t size = readlink(path.c_str(), target.data(), target.size());
  // readlink adds no closing null; its result is the length, or -1 on failure, which leaves the
  // target empty.
  target.resize(size > 0 ? static_cast<size_t>(size) : 0);
  throw StoreError(path + ": a symbolic link to " + target +
                   ", which does not exist; nothing was made through it (name the store's "
                   "place with --store, or mend the link)");
}

bool CannotMakeFilesBeside(const std::string& path) {
  struct statvfs mount {};
  if (statvfs(path.c_str(), &mount) == 0 && (mount.f_flag & ST_RDONLY) != 0) return true;
  const std::string folder = ParentOf(path);
  return access(folder.empty() ? "." : folder.c_str(), W_OK) != 0;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

StoreFile InspectStoreFile(const std::string& path) {
  StoreFile file;
  struct stat link {};
  // lstat sees the link itself, so a dangling link is told apart from a path with nothing there;
  // stat gives ENOENT for both.
  if (lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return file;
    Refuse(path, "cannot reach the store (" + ErrnoText() + ")");
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT && S_ISLNK(link.st_mode)) RefuseDanglingLink(path);
    Refuse(path, "cannot reach the store (" + ErrnoText() + ")");
  }
  if (S_ISDIR(info.st_mode)) Refuse(path, "a folder, not a KORVANT store");
  if (!S_ISREG(info.st_mode)) Refuse(path, "not a regular file, not a KORVANT store");
  file.writable = access(path.c_str(), W_OK) == 0;
  // All three must hold: a shared-memory file already there, or a place to make one, keeps the
  // ordinary read-only way open.
  file.noSharedMemory = !file.writable && !Exists(path + "-shm") && CannotMakeFilesBeside(path);
  if (info.st_size == 0) {
    if (access(path.c_str(), R_OK) != 0)
      Refuse(path, "cannot read the store (" + ErrnoText() + ")");
    file.state = FileState::kEmpty;
    return file;
  }
  file.header = ReadStoreHeader(path);
  file.state = FileState::kDatabase;
  return file;
}

void CreateStoreFile(const std::string& path) {
  MakeFolders(ParentOf(path));
  const system::UniqueFd file(
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  // O_EXCL leaves an existing file untouched. Losing the race to another process is accepted, as
  // the caller inspects the path again.
  if (!file && errno != EEXIST)
    throw StoreError(path + ": cannot create the store (" + ErrnoText() + ")");
}

void TakeUpEmptyFile(const std::string& path) {
  const system::UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  // Type, size and mode are taken from the open descriptor, so the file checked is the one changed
  // even if the path is replaced meanwhile.
  if (!file || fstat(file.Get(), &info) != 0)
    Refuse(path, "cannot open the empty file (" + ErrnoText() + ")");
  if (!S_ISREG(info.st_mode) || info.st_size != 0) return;  // made by another program just now
  // The mask drops the file type: 0100644 becomes 0644 and is changed, while 0600 needs no call.
  if ((info.st_mode & 07777) != 0600 && fchmod(file.Get(), 0600) != 0)
    Refuse(path, "cannot make the empty file owner-only for a new store (" + ErrnoText() + ")");
}

// The suffix is appended to the whole name, "a.db" and "-wal" giving "a.db-wal". An empty
// neighbour counts as none, and so does one that stat cannot reach.
bool NeighbourHoldsData(const std::string& path, const std::string& suffix) {
  struct stat info {};
  return stat((path + suffix).c_str(), &info) == 0 && info.st_size > 0;
}

}  // namespace korvant::store
