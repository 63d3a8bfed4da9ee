#pragma once
// An entry mark: horses that carry the same mark run coupled, as one betting
// interest at one price ("1" for the horses sold as 1 and 1A, say). Pure.

#include <string>
#include <string_view>

namespace korvant::rules {

inline constexpr size_t kLongestEntryMark = 3;

enum class EntryMarkRule {
  kGood,
  kTooLong,  // more than kLongestEntryMark characters
  kNotLetterOrDigit,
};

struct EntryMarkRead {
  EntryMarkRule rule = EntryMarkRule::kGood;
  std::string mark;  // in upper case, when good: "1a" and "1A" are one entry
  bool Good() const { return rule == EntryMarkRule::kGood; }
};

// Letters and digits, 1 to kLongestEntryMark of them; an empty text is a
// good, empty mark (a horse that runs alone).
EntryMarkRead ReadEntryMark(std::string_view text);

// The rule in words, for every reader's messages.
std::string EntryMarkRuleText();

}  // namespace korvant::rules
