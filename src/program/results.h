#pragma once
// The results screen: the ranking, the two questions and the hard copies.

#include <string_view>

#include "console/console.h"
#include "race/race_card.h"

namespace korvant::race {

// Writes the ranking in light green from row 6, then asks at row 20 whether to
// print the results and, after a yes, whether to print the input data too.
// The printout is sent line by line as the answers come.
void ShowResults(console::Console& console, const RaceCard& card, const Handicap& result);

// Only "Y" or "y" mean yes; blanks typed around the letter are ignored.
bool IsYes(std::string_view answer);

}  // namespace korvant::race
