#pragma once
// `korvant delete ID...`: removes saved races and says which.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvant::commands {

struct DeleteRequest {
  std::optional<std::string> store;  // --store PATH; else KORVANT_STORE or the default place
  std::vector<std::string> races;    // positive IDs, as the command line checked them
};

// One line on out for each race removed, one line on err for each ID that
// names no saved race. The removals are one transaction. 0 when every ID was
// removed; 1 for an unknown ID or a store that cannot be used (then nothing
// is removed). Never creates a store.
int DeleteRaces(const DeleteRequest& request, std::ostream& out, std::ostream& err);

}  // namespace korvant::commands
