#include "console/driver/command_stream.h"

#include <cctype>

namespace korvant::console {
namespace {

constexpr std::string_view kLead = "~x:";
constexpr size_t kVerbAt = 3;   // position of the verb letter
constexpr size_t kEqualAt = 4;  // position of the '='

bool EndsTheLine(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

// Whether c, following pending_, keeps a command possible, ends it or shows
// that pending_ is no command.
CommandStream::Step CommandStream::Accept(char c) const {
  const size_t at = pending_.size();
  if (at < kLead.size()) return c == kLead[at] ? Step::kGoesOn : Step::kBroken;
  if (at == kVerbAt)
    return std::isalpha(static_cast<unsigned char>(c)) ? Step::kGoesOn : Step::kBroken;
  if (at == kEqualAt) return c == '=' ? Step::kGoesOn : Step::kBroken;
  if (c == '/') return Step::kComplete;
  if (c == '~' || EndsTheLine(c) || at - kEqualAt > kMaxArgument) return Step::kBroken;
  return Step::kGoesOn;
}

void CommandStream::AppendText(std::string_view text, std::vector<ConsolePiece>& out) {
  if (text.empty()) return;
  if (!out.empty()) {
    if (auto* last = std::get_if<ConsoleText>(&out.back())) {
      last->text += text;
      return;
    }
  }
  out.push_back(ConsoleText{std::string(text)});
}

void CommandStream::Take(char c, std::vector<ConsolePiece>& out) {
  if (pending_.empty()) {
    if (c == kLead[0]) {
      pending_ = c;
    } else {
      AppendText(std::string_view(&c, 1), out);
    }
    return;
  }
  switch (Accept(c)) {
    case Step::kGoesOn:
      pending_ += c;
      return;
    case Step::kComplete:
      out.push_back(DriverCommand{pending_[kVerbAt], pending_.substr(kEqualAt + 1)});
      pending_.clear();
      return;
    case Step::kBroken:
      AppendText(pending_, out);  // it was text after all
      pending_.clear();
      Take(c, out);  // c may start a command of its own
      return;
  }
}

std::vector<ConsolePiece> CommandStream::Feed(std::string_view text) {
  std::vector<ConsolePiece> out;
  for (char c : text) Take(c, out);
  return out;
}

}  // namespace korvant::console
