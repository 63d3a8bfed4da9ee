#pragma once
// Splits what is written to the console channel into driver commands and the
// text around them. A command is "~x:" + a verb letter + "=" + an argument +
// "/"; it may arrive in pieces over several writes, so an unfinished one is
// held until the next write completes it or shows it is none.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvant::console {

struct DriverCommand {
  char verb = 0;
  std::string argument;
  friend bool operator==(const DriverCommand&, const DriverCommand&) = default;
};

// Text for the screen, exactly as written (CR and LF included).
struct ConsoleText {
  std::string text;
  friend bool operator==(const ConsoleText&, const ConsoleText&) = default;
};

using ConsolePiece = std::variant<ConsoleText, DriverCommand>;

class CommandStream {
 public:
  // The longest argument a command may carry; a longer one shows as text.
  static constexpr size_t kMaxArgument = 64;

  // The pieces that the text completes, in order. Text that might still
  // become a command is held back.
  std::vector<ConsolePiece> Feed(std::string_view text);

  // What is held back of an unfinished command.
  const std::string& Pending() const { return pending_; }

 private:
  enum class Step { kGoesOn, kComplete, kBroken };
  Step Accept(char c) const;
  void Take(char c, std::vector<ConsolePiece>& out);
  static void AppendText(std::string_view text, std::vector<ConsolePiece>& out);

  std::string pending_;  // "~" and what followed it, while it may be a command
};

}  // namespace korvant::console
