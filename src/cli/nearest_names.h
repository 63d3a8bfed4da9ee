#pragma once
// The names a mistyped word most likely meant, for "did you mean ...?".

#include <string>
#include <string_view>
#include <vector>

namespace korvant::cli {

// The edits (a letter put in, left out, changed, or two neighbours swapped)
// that turn one word into the other, case ignored.
int EditDistance(std::string_view from, std::string_view to);

// The names nearest to `word`, in the order given: the one it begins, when it
// begins just one, or else the fewest edits away, at most two and not every
// letter. Empty when no name is near.
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& names);

}  // namespace korvant::cli
