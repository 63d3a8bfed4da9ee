#pragma once
// A file made read-only for a while, for the user that runs the target. Root
// may write whatever the file's mode says, so as root the file is mounted
// over itself read-only, in a mount namespace of this thread's own (made
// once, its mounts kept from the rest of the system).

#include <filesystem>

namespace korvant::fuzz {

class ReadOnlyFile {
 public:
  // True when the file can no longer be written; false when this system
  // gives no way to make it so (then the file is as it was).
  bool Make(const std::filesystem::path& file);
  // The file writable again, as before Make.
  void Undo();

 private:
  std::filesystem::path file_;
  bool mounted_ = false;
  bool chmodded_ = false;
};

}  // namespace korvant::fuzz
