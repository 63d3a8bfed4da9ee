#pragma once
// Where `export -o` writes the card. "-" is standard output. A plain file (or
// a name not taken yet) is replaced whole, and a failed export leaves it as
// it was. A device or a FIFO cannot be replaced at once: it is written
// through, once every race is known to go out. A symbolic link is followed
// and its target replaced in the target's folder, except a link that another
// user owns in a sticky folder anyone may write to (refused, as the kernel's
// own link protection would refuse to follow it). A target the user could not
// write to is refused, never replaced.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "commands/fd_output.h"
#include "commands/replacing_file.h"
#include "system/unique_fd.h"

namespace korvant::commands {

class CardTarget {
 public:
  // Empty or "-": standard output. Throws FileFailure for a target refused.
  explicit CardTarget(const std::string& output);

  // Whether a failed export leaves the target as it was whatever was written.
  bool TakesBack() const { return kind_ == Kind::kReplaced; }
  // The stream to write the card to: out for standard output. A FIFO waits
  // here for its reader. Throws FileFailure.
  std::ostream& Open(std::ostream& out);
  // Puts a replaced file in place; checks what went through a device or a
  // FIFO. Throws FileFailure.
  void Commit();

 private:
  enum class Kind { kStandardOutput, kReplaced, kWrittenThrough };

  [[noreturn]] void Fail(const std::string& step, int error) const;

  std::string given_;  // as the command line named it, for messages
  std::string path_;   // what is written: the end of any links
  Kind kind_ = Kind::kStandardOutput;
  std::unique_ptr<ReplacingFile> file_;
  system::UniqueFd through_;
  std::unique_ptr<FdBuffer> buffer_;
  std::ostream stream_{nullptr};
};

}  // namespace korvant::commands
