#pragma once
// What the commands that read or change saved races share: which store, how
// long to wait for another program's lock.

#include <chrono>
#include <optional>
#include <string>

namespace korvant::commands {

// A command may wait seconds for a window that is saving.
inline constexpr std::chrono::milliseconds kCommandBusyTimeout{5000};

// --store PATH wins; else KORVANT_STORE or the default place. Throws
// store::StoreError when there is no home folder to find it in.
std::string ChosenStorePath(const std::optional<std::string>& storeOption);

}  // namespace korvant::commands
