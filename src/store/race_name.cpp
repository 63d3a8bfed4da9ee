/*
 * Asks the store only for "last"; any other name is read as an ID.
 */
#include "store/race_name.h"

#include "rules/race_id.h"

namespace korvant::store {

std::optional<RaceId> RaceNamed(RaceStore& races, std::string_view name) {
  return name == "last" ? races.Last() : rules::ReadRaceId(name);
}

}  // namespace korvant::store
