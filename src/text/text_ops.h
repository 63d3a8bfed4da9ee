#pragma once
// Text helpers shared by the form engine and the race program.

#include <string>
#include <string_view>

namespace korvant::text {

// 1-based position of the first occurrence of needle in haystack, or 0.
int Find(std::string_view haystack, std::string_view needle);

// True when needle occurs anywhere in haystack.
inline bool Contains(std::string_view haystack, std::string_view needle) {
  return Find(haystack, needle) != 0;
}

// Compares character by character on the unsigned codes; when one text begins
// the other, the shorter sorts first. Negative, zero or positive.
int Compare(std::string_view a, std::string_view b);

// Removes trailing blanks (code 32 only) in place.
void TrimRight(std::string& s);

// The text with the letters A to Z in lower case: how texts are compared
// where case is ignored (names and tracks hold codes 32 to 126 only).
std::string LowerCase(std::string_view text);

// A count and its noun: "1 race", "2 races" (the noun takes an s unless
// the count is 1).
std::string Counted(long long count, std::string_view noun);

// The same name as a user means it (a track's, a horse's): the case of the
// letters A to Z and blanks at the end ignored.
bool SameName(std::string_view a, std::string_view b);

}  // namespace korvant::text
