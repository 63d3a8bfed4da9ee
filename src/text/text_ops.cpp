/*
 * Searches, orders, trims and compares texts byte by byte, without regard to the locale. SameName
 * narrows views and folds one letter at a time, so it compares without copying either text.
 */
#include "text/text_ops.h"

namespace korvant::text {

int Find(std::string_view haystack, std::string_view needle) {
  const auto at = haystack.find(needle);
  // An empty needle is found at the start and gives 1, even in an empty haystack.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int Compare(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Where char is signed, codes above 127 would be negative and sort before the letters.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void TrimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

namespace {

std::string_view WithoutTrailingBlanks(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  // A text of blanks alone, or an empty one, has no last character to keep.
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

bool SameName(std::string_view a, std::string_view b) {
  a = WithoutTrailingBlanks(a);
  b = WithoutTrailingBlanks(b);
  // Checked after the trimming, and it keeps the loop below within both texts.
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (Lower(a[k]) != Lower(b[k])) return false;
  }
  return true;
}

std::string Counted(long long count, std::string_view noun) {
  std::string text = std::to_string(count) + ' ';
  text += noun;
  if (count != 1) text += 's';
  return text;
}

}  // namespace korvant::text
