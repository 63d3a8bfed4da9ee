/*
 * Turns the optional text cells about a run into values. Place and scratch mark are judged here,
 * while payoff, odds and entry mark go to the readers of the rules. An empty cell is accepted as
 * "nothing recorded". Each reader also sets its output when it refuses a cell, so a value left
 * from an earlier row cannot pass for this one's.
 */
#include "card/run_rules.h"

#include <algorithm>
#include <charconv>

#include "card/cell_text.h"
#include "race/race_card.h"
#include "rules/entry_mark.h"
#include "rules/odds.h"
#include "rules/payoff.h"

namespace korvant::card {
namespace {

bool AllDigits(std::string_view text) {
  // all_of holds for an empty range, so the empty text needs its own test.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ReadPlace(std::string_view cell, std::uint8_t& place) {
  place = 0;
  if (cell.empty()) return {};
  int value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // A number too large for int comes back as an error with value still 0. "3x" fails on its
  // letter, "0" on the range, and "07" is read as 7.
  if (!AllDigits(cell) || error != std::errc() || end != cell.data() + cell.size() || value < 1 ||
      value > race::kFormHorses) {
    return ShownCell(cell) +
           " is not a place, and a place is a whole number from 1 (the winner) to " +
           std::to_string(race::kFormHorses) + ", or empty while unknown";
  }
  place = static_cast<std::uint8_t>(value);
  return {};
}

std::string ReadPayoff(std::string_view cell, std::optional<double>& payoff) {
  payoff.reset();
  if (cell.empty()) return {};
  const rules::PayoffRead read = rules::ReadPayoff(cell);
  if (!read.Good()) {
    return ShownCell(cell) + " is not a payoff, and a payoff is " + rules::PayoffRuleText() +
           ", or empty";
  }
  payoff = read.value;
  return {};
}

std::string ReadScratched(std::string_view cell, bool& scratched) {
  // The match is exact: "yes" or "y " is refused and leaves scratched false.
  scratched = cell == "y" || cell == "Y";
  if (scratched || cell.empty()) return {};
  return ShownCell(cell) + " is not a scratch mark, and the mark is y for a horse that did not " +
         "run, or empty";
}

std::string ReadCardOdds(std::string_view cell, std::optional<race::RecordedOdds>& odds) {
  odds.reset();
  if (cell.empty()) return {};
  const rules::OddsRead read = rules::ReadOdds(cell, rules::OddsSource::kCard);
  if (!read.Good()) {
    return ShownCell(cell) + " is not odds, and odds are " +
           rules::OddsRuleText(rules::OddsSource::kCard) + ", or empty";
  }
  // The cell is copied, so the odds do not depend on the buffer behind the view.
  odds = race::RecordedOdds{std::string(cell), read.value};
  return {};
}

std::string ReadEntry(std::string_view cell, std::string& mark) {
  if (cell.empty()) {  // a horse that runs alone: the empty mark
    mark.clear();
    return {};
  }
  const rules::EntryMarkRead read = rules::ReadEntryMark(cell);
  if (!read.Good()) {
    mark.clear();
    return ShownCell(cell) + " is not an entry mark, and an entry is " +
           rules::EntryMarkRuleText() + ", the same for horses that run coupled, or empty";
  }
  mark = read.mark;
  return {};
}

}  // namespace korvant::card
