#pragma once
// What finish, scratch and odds share: load one saved race, change it, and
// save it over its ID, unless another program saved it in between.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_outcome.h"
#include "store/race_store.h"

namespace korvant::commands {

// What a change made of the race: why it refuses (empty: it does not), or
// that there was nothing to change, so nothing is saved.
struct ChangeVerdict {
  ChangeVerdict(std::string why = {}) : refusal(std::move(why)) {}  // NOLINT: a refusal is one
  std::string refusal;
  bool unchanged = false;
};

// Changes the race; returns why it refuses to (empty: changed).
using RaceChange = std::function<ChangeVerdict(store::SavedRace&)>;

// The race `name` (a positive ID or "last") of the store at `storePath`,
// changed and saved (as it was, when there was nothing to change); nullopt after a problem said why
// not (an unknown race, a refused change, a busy store, another save in between). A store that
// cannot be used throws. Never creates a store.
std::optional<store::SavedRace> ChangeSavedRace(const std::string& storePath,
                                                const std::string& name, const RaceChange& change,
                                                Problems problems);

// The refusal of a change to a scratched horse among `rows`, with the
// command that lets it run; empty when none is scratched. `what` says what a
// scratched horse lacks (" and has no odds"), or nothing.
std::string ScratchedRefusal(const store::SavedRace& race, const std::vector<int>& rows,
                             const std::string& what = {});

}  // namespace korvant::commands
