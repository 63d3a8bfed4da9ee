#pragma once
// A saved race as the command line names it: an ID as rules/race_id.h reads
// one, or "last" for the race saved latest.

#include <optional>
#include <string_view>

#include "store/race_store.h"

namespace korvant::store {

// The ID `name` stands for in `races`; nullopt for "last" in a store without
// races and for a name that is no ID. The race itself may not exist.
std::optional<RaceId> RaceNamed(RaceStore& races, std::string_view name);

}  // namespace korvant::store
