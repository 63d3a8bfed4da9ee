#pragma once
// The saved races under a sequence of steps the fuzzer's bytes choose: races
// typed into the form (refused values among them, some runs stopped dead),
// results and odds recorded, horses scratched and let run again, races deleted,
// imported, exported and opened again, with faults put in between (a full
// disk, a read-only file, another program holding the lock). After every
// step the store must hold together:
//   - SQLite's integrity check is ok, and every saved race loads;
//   - every ID `list` shows is taken by every command that names a race, and
//     `export` of it succeeds;
//   - what `export --all` writes imports into an empty store as the same
//     races;
//   - a step that failed changed nothing, and a step changed no race but
//     those it names (a fault never loses what was saved before it).

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "cli_run.h"

namespace korvant::fuzz {

struct StepBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs the steps of `bytes` on the folder's store of three races, made
// afresh. Throws StepBroken, with the steps so far, when a rule is broken.
// Returns the steps run, one a line.
std::string RunStoreSteps(CliFolder& folder, std::span<const std::uint8_t> bytes);

}  // namespace korvant::fuzz
