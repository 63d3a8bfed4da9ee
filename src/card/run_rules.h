#pragma once
// The optional cells that say how a race was run: the horse's place, the
// winner's payoff and the scratch mark, and those of the betting: the final
// odds and the entry mark. Each reader fills the value and
// returns the empty text, or returns what is wrong with the cell and what is
// allowed, as the readers of field_rules.h do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "race/race_run.h"

namespace korvant::card {

// A whole number from 1 (the winner) to the form's horses; empty (0) while unknown.
std::string ReadPlace(std::string_view cell, std::uint8_t& place);
// A payoff by the payoff rule (rules/payoff.h); empty when not recorded.
std::string ReadPayoff(std::string_view cell, std::optional<double>& payoff);
// "y" (or "Y") for a horse that did not run; empty for one that did.
std::string ReadScratched(std::string_view cell, bool& scratched);
// Odds by the odds rule (rules/odds.h) as a card may hold them, kept as
// written; empty when not recorded.
std::string ReadCardOdds(std::string_view cell, std::optional<race::RecordedOdds>& odds);
// An entry mark by the entry rule (rules/entry_mark.h); empty for a horse
// that runs alone.
std::string ReadEntry(std::string_view cell, std::string& mark);

}  // namespace korvant::card
