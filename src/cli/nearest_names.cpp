/*
 * Finds the names close to a mistyped word in two passes. NearestNames first looks for a single
 * name the word begins, and only when there is none or more than one does it rank the names by
 * EditDistance. Both passes fold case through Folded, one byte at a time.
 */
#include "cli/nearest_names.h"

#include <algorithm>
#include <cctype>

namespace korvant::cli {
namespace {

constexpr int kMostEdits = 2;

char Folded(char ch) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

bool BeginsWith(std::string_view name, std::string_view word) {
  return word.size() <= name.size() &&
         std::equal(word.begin(), word.end(), name.begin(),
                    [](char a, char b) { return Folded(a) == Folded(b); });
}

}  // namespace

// A swapped pair is not edited again afterwards, so "ca" to "abc" counts 3, not 2. Memory grows
// with the length of `to` only.
int EditDistance(std::string_view from, std::string_view to) {
  // Rows of the edit table, two back for the swap of neighbours.
  const size_t width = to.size() + 1;
  std::vector<int> before(width), previous(width), current(width);
  for (size_t j = 0; j < width; ++j) previous[j] = static_cast<int>(j);
  for (size_t i = 1; i <= from.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (size_t j = 1; j < width; ++j) {
      const bool same = Folded(from[i - 1]) == Folded(to[j - 1]);
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // For "lsit" and "list" this fires at i = 3, j = 3: before[1] is 0, so the swap costs 1
      // where two changes would cost 2. The i and j tests keep the indexes from going below zero.
      if (i > 1 && j > 1 && Folded(from[i - 1]) == Folded(to[j - 2]) &&
          Folded(from[i - 2]) == Folded(to[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // Shifts the rows by swapping, without copying; the row left in current is overwritten in the
    // next round.
    before.swap(previous);
    previous.swap(current);
  }
  return previous[to.size()];
}

std::vector<std::string> NearestNames(std::string_view word,
                                      const std::vector<std::string>& names) {
  // An empty word begins every name, so a list of one name would otherwise always match.
  if (word.empty()) return {};
  std::vector<std::string> begun;
  for (const std::string& name : names) {
    if (BeginsWith(name, word)) begun.push_back(name);
  }
  // With "list" and "line", "li" begins both, so it goes on to the distances: 2 each, and both are
  // returned.
  if (begun.size() == 1) return begun;

  // One above the limit, so the first name that passes always becomes the best so far.
  int best = kMostEdits + 1;
  std::vector<std::string> nearest;
  for (const std::string& name : names) {
    const int distance = EditDistance(word, name);
    // A name every letter of the word must give way to is no nearer than any other.
    if (distance > kMostEdits || distance >= static_cast<int>(std::max(word.size(), name.size())))
      continue;
    if (distance < best) {
      best = distance;
      nearest.clear();
    }
    if (distance == best) nearest.push_back(name);
  }
  return nearest;
}

}  // namespace korvant::cli
