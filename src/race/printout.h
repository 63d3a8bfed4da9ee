#pragma once
// What the results screen and the hard copies show, as text lines.

#include <string>
#include <string_view>
#include <vector>

#include "race/race_card.h"

namespace korvant::race {

// The score as shown: rounded to two decimals first, then by the picture to
// one, so that 45.649 shows as 45.7.
float DisplayValue(float score);

// Ranking positions shown: the counted horses that ran.
int ShownCount(const Handicap& result);

// The score as every view beside the results screen shows it: rounded as the
// screen rounds it, without the blanks around it ("96.2", "0.0") and without
// the "%" the picture puts before a score too wide for it (-100.0).
std::string ShownScore(float score);

// The value in columns 1 to 5, eight blanks and the whole name: the text of a
// ranking line from column 26 on, on the screen and on paper.
std::string RankingText(float score, std::string_view name);

// Printed lines, each without its line end. Together, in this order:
// ResultLines, then InputDataLines when the input data is asked for, then
// ClosingLines.
std::vector<std::string> ResultLines(const RaceCard& card, const Handicap& result);
std::vector<std::string> InputDataLines(const RaceCard& card, const Handicap& result);
std::vector<std::string> ClosingLines();

}  // namespace korvant::race
