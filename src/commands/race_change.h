#pragma once
// What finish and scratch share: load one saved race, change it, and save it
// over its ID, unless another program saved it in between.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "store/race_store.h"

namespace korvant::commands {

// Changes the race; returns why it refuses to (empty: changed).
using RaceChange = std::function<std::string(store::SavedRace&)>;

// The race `name` (a positive ID or "last") of the store at `storePath`,
// changed and saved; nullopt after a line on err saying why not (an unknown
// race, a refused change, a busy or unusable store, another save in between).
// Never creates a store.
std::optional<store::SavedRace> ChangeSavedRace(const std::string& storePath,
                                                const std::string& name, const RaceChange& change,
                                                std::ostream& err);

}  // namespace korvant::commands
