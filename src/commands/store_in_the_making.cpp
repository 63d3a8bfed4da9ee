/*
 * Reserves a name beside the store's place, guards whatever is made under it, and finally renames
 * it without replacing anything. Until the rename succeeds, the destructor and the signal guard
 * both cover the made file and its SQLite companions. PutInPlace renames only the main file, which
 * is why the store must be closed by then.
 */
#include "commands/store_in_the_making.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "commands/replacing_file.h"
#include "system/held_signals.h"

namespace korvant::commands {
namespace {

// Besides the file, SQLite may leave these while a connection was open.
constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

// The empty companion yields the file itself, so it comes first in the list.
std::vector<std::string> WithCompanions(const std::string& file) {
  std::vector<std::string> files;
  for (const char* companion : kCompanions) files.push_back(file + companion);
  return files;
}

}  // namespace

std::optional<std::string> StoreInTheMaking::NameBeside(const std::string& place) {
  struct stat info {};
  // lstat does not follow links, so a dangling link counts as something there. An error other than
  // ENOENT also gives no name, since absence is then unproven.
  if (::lstat(place.c_str(), &info) == 0 || errno != ENOENT) return std::nullopt;
  std::random_device random;
  char suffix[48];
  // For place "races.db" and process 4211 this gives a name like "races.db.import-4211-0a1b2c3d".
  std::snprintf(suffix, sizeof suffix, ".import-%ld-%08x", static_cast<long>(::getpid()), random());
  return place + suffix;
}

StoreInTheMaking::StoreInTheMaking(std::string place, std::string made)
    : place_(std::move(place)), made_(std::move(made)) {
  removal_.emplace(WithCompanions(made_));
}

StoreInTheMaking::~StoreInTheMaking() {
  if (placed_) return;
  // Companions that were never made just fail to unlink, which is ignored.
  for (const std::string& file : WithCompanions(made_)) ::unlink(file.c_str());
}

void StoreInTheMaking::PutInPlace() {
  const system::HeldSignals held;
  if (::renameat2(AT_FDCWD, made_.c_str(), AT_FDCWD, place_.c_str(), RENAME_NOREPLACE) != 0) {
    // Saved at once, because building the message could change errno.
    const int error = errno;
    throw FileFailure(place_ + ": cannot put the new store in place: " +
                      (error == EEXIST ? std::string("another program made a store there meanwhile")
                                       : std::strerror(error)));
  }
  // Set before the folder is flushed, so that a failed flush throws without the destructor
  // deleting the store now in place.
  placed_ = true;
  removal_.reset();
  // Until its folder is on disk, the store's new name may not last a crash.
  if (const int error = FlushFolderOf(place_); error != 0) {
    throw FileFailure(place_ + ": the new store is in place, but its folder cannot be flushed to " +
                      "disk: " + std::strerror(error));
  }
}

}  // namespace korvant::commands
