#pragma once
// Which store a command that reads or changes saved races works on.

#include <optional>
#include <string>

#include "cli/command_line.h"

namespace korvant::cli {

// The store's path: --store, else KORVANT_STORE or the default place. nullopt
// after one line on standard error saying why there is none, with `status`
// set: a usage error for --no-store, 1 when there is no home folder to find
// the default place in.
std::optional<std::string> StoreForCommand(const Invocation& invocation, int& status);

}  // namespace korvant::cli
