#pragma once
// What the commands that read or change saved races share: how long to wait
// for another program's lock, and how a race that is not there is named.

#include <chrono>
#include <string>
#include <string_view>

namespace korvant::commands {

// A command may wait seconds for a window that is saving.
inline constexpr std::chrono::milliseconds kCommandBusyTimeout{5000};

// "no saved race 9", or for "last" in a store without races "no saved race,
// so no last one".
std::string UnknownRace(std::string_view name);

}  // namespace korvant::commands
