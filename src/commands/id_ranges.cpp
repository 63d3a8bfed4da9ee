/*
 * Joins IDs into ranges as they are added: 4, 5, 6, 9 reads "4-6, 9".
 */
#include "commands/id_ranges.h"

namespace korvant::commands {

void IdRanges::Add(std::int64_t id) {
  // Only the last range can grow, so IDs added out of ascending order stay apart.
  if (!ranges_.empty() && ranges_.back().second + 1 == id) {
    ranges_.back().second = id;
  } else {
    ranges_.emplace_back(id, id);
  }
}

std::string IdRanges::Text() const {
  std::string text;
  for (const auto& [first, last] : ranges_) {
    if (!text.empty()) text += ", ";
    text += std::to_string(first);
    if (last != first) text += "-" + std::to_string(last);
  }
  return text;
}

}  // namespace korvant::commands
