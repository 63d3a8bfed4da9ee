#pragma once
// What finish and scratch share: load one saved race, change it, and save it
// over its ID, unless another program saved it in between.

#include <functional>
#include <optional>
#include <string>

#include "commands/command_outcome.h"
#include "store/race_store.h"

namespace korvant::commands {

// Changes the race; returns why it refuses to (empty: changed).
using RaceChange = std::function<std::string(store::SavedRace&)>;

// The race `name` (a positive ID or "last") of the store at `storePath`,
// changed and saved; nullopt after a problem said why not (an unknown race, a
// refused change, a busy store, another save in between). A store that cannot
// be used throws. Never creates a store.
std::optional<store::SavedRace> ChangeSavedRace(const std::string& storePath,
                                                const std::string& name, const RaceChange& change,
                                                Problems problems);

}  // namespace korvant::commands
