/*
 * Takes away write access by file mode for an ordinary user and by a read-only bind mount for
 * root, then asks the system whether it worked. Undo reverses whichever was applied.
 */
#include "read_only_file.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace korvant::fuzz {
namespace {

namespace fs = std::filesystem;

// A mount namespace of this thread's own, where no mount reaches the system.
bool OwnMounts() {
  // Unsharing must come first: only then does the private setting apply to this namespace's copy
  // of the mounts.
  static const bool made = ::unshare(CLONE_NEWNS) == 0 &&
                           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return made;
}

bool Writable(const fs::path& file) {
  return ::access(file.c_str(), W_OK) == 0;
}

}  // namespace

bool ReadOnlyFile::Make(const fs::path& file) {
  file_ = file;
  if (::geteuid() != 0) {
    std::error_code error;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read, error);
    chmodded_ = !error;
  } else if (OwnMounts() && ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0) {
    // Set before the remount, so that Undo detaches the bind mount even when the remount fails.
    mounted_ = true;
    ::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
  }
  // Judges both ways by their effect, which is why the remount's result needs no test.
  if (Writable(file)) {
    Undo();
    return false;
  }
  return true;
}

void ReadOnlyFile::Undo() {
  if (mounted_) ::umount2(file_.c_str(), MNT_DETACH);
  if (chmodded_) {
    std::error_code ignored;
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write, ignored);
  }
  mounted_ = chmodded_ = false;
}

}  // namespace korvant::fuzz
