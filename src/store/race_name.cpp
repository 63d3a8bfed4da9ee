#include "store/race_name.h"

#include <charconv>

namespace korvant::store {

std::optional<RaceId> RaceIdOf(std::string_view digits) {
  RaceId id = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, id);
  if (error != std::errc() || stop != end || id <= 0) return std::nullopt;
  return id;
}

std::optional<RaceId> RaceNamed(RaceStore& races, std::string_view name) {
  return name == "last" ? races.Last() : RaceIdOf(name);
}

}  // namespace korvant::store
