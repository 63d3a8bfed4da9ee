#pragma once
// When two race numbers name the same race: a race number that is a whole
// number counts by its value ("07", "7" and " 7" are one race; a spreadsheet
// turns 07 into 7), any other text as it stands. The text is kept as written.

#include <string>
#include <string_view>
#include <vector>

namespace korvant::race {

// The race number as races are compared: a whole number without leading
// zeros or blanks, any other text unchanged.
std::string RaceNumberValue(std::string_view raceNumber);

// Every race number of at most two characters with the same value, the given
// one first: one, two or three texts.
std::vector<std::string> RaceNumberSpellings(std::string_view raceNumber);
inline constexpr std::size_t kMaxRaceNumberSpellings = 3;

}  // namespace korvant::race
