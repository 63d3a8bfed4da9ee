#pragma once
// How a saved race's ID is written, wherever one is read (the command line,
// a card's id column): decimal digits for a number from 1 to the highest ID a
// store can hold. Pure.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace korvant::rules {

using RaceId = std::int64_t;
// The store gives IDs from 1 up to the largest 64-bit integer, then no more.
inline constexpr RaceId kHighestRaceId = std::numeric_limits<RaceId>::max();

// The ID that text spells: digits only (no sign, blank or point; leading
// zeros are the same number), from 1 to kHighestRaceId; else nullopt.
std::optional<RaceId> ReadRaceId(std::string_view text);

}  // namespace korvant::rules
