#pragma once
// What every command shares about how it ends: the outcome it returns, and the
// lines it says on standard error on the way. The message form has its home
// here; the runner turns the outcome into the exit status.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace korvant::commands {

enum class Outcome { kDone, kFailed };

// One line of the program's own: "korvant: TEXT\n".
std::string MessageLine(std::string_view text);

// Where a command says what went wrong. Cheap to copy: it only points at the
// stream, so a command takes it by value.
class Problems {
 public:
  Problems(std::ostream& err) : err_(&err) {}  // NOLINT: any stream will do
  // One problem of the program's own, with the program's name in front.
  void Say(std::string_view problem) const;
  // A line that already names where it stands ("FILE:LINE: ..."), as it is.
  void Located(std::string_view line) const;

 private:
  std::ostream* err_;
};

// The one wording of a store that another program holds locked.
inline constexpr std::string_view kStoreLocked =
    "the store is locked by another program; nothing was changed, try again";

// Runs a command's body; a store or file that fails on the way is said once
// (a locked store in the one wording above) and the outcome is kFailed.
Outcome Reported(Problems problems, const std::function<Outcome()>& body);

}  // namespace korvant::commands
