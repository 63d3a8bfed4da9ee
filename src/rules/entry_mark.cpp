/*
 * Builds the mark one character at a time, upper-casing as it goes, and drops what it has at the
 * first refused character.
 */
#include "rules/entry_mark.h"

namespace korvant::rules {
namespace {

bool LetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

EntryMarkRead ReadEntryMark(std::string_view text) {
  if (text.size() > kLongestEntryMark) return {EntryMarkRule::kTooLong, {}};
  // An empty text skips the loop and returns this default: kGood with an empty mark.
  EntryMarkRead read;
  for (char c : text) {
    if (!LetterOrDigit(c)) return {EntryMarkRule::kNotLetterOrDigit, {}};
    read.mark += Upper(c);
  }
  return read;
}

std::string EntryMarkRuleText() {
  return "an entry mark of 1 to " + std::to_string(kLongestEntryMark) + " letters or digits";
}

}  // namespace korvant::rules
