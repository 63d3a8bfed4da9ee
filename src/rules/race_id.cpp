/*
 * Parses with from_chars and keeps the result only when it fits, the whole text was used and the
 * number is at least 1.
 */
#include "rules/race_id.h"

#include <charconv>

namespace korvant::rules {

std::optional<RaceId> ReadRaceId(std::string_view text) {
  // from_chars itself would take a leading minus, so the first character must be a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  RaceId id = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, id);
  if (error != std::errc() || stop != end || id < 1) return std::nullopt;
  return id;
}

}  // namespace korvant::rules
