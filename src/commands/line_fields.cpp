/*
 * Turns a priced race into named figures and those into text that loses no precision. LineFields
 * finds the horse's interest through interestOf, and horses of one interest share its figures
 * apart from the stake. FieldCell then writes a field for CSV.
 */
#include "commands/line_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace korvant::commands {

double StakeIn(double fraction, StakeUnit unit) {
  if (!unit.bankroll) return fraction;
  // With a bankroll of 500, 0.0125 comes to 6.25 and gives 6; 0.003 comes to 1.5, rounds down to 1
  // and gives 0.
  const double dollars = std::floor(fraction * *unit.bankroll);
  return dollars < kSmallestBet ? 0 : dollars;
}

std::vector<LineField> LineFields(const PricedRace& race, std::size_t horse, StakeUnit unit) {
  const line::InterestLine& interest =
      race.line.interests[static_cast<std::size_t>(race.interestOf[horse])];
  const double stake = StakeShownAt(race, horse) ? StakeIn(interest.stake, unit) : 0;
  return {{kLineFieldNames[0], interest.model},
          {kLineFieldNames[1], interest.combined},
          {kLineFieldNames[2], interest.fairOdds},
          {kLineFieldNames[3], interest.odds},
          {kLineFieldNames[4], interest.publicChance},
          {kLineFieldNames[5], interest.expectedReturn},
          {kLineFieldNames[6], stake},
          {kLineFieldNames[7], interest.overlay ? 1.0 : 0.0, true}};
}

std::string ExactNumber(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  // to_chars writes infinity and NaN without an error, so they need a test of their own.
  if (error != std::errc() || !std::isfinite(value))
    throw std::logic_error("a figure of the line is not a finite number");
  return std::string(text, end);
}

double StoredDecimal(float value) {
  char text[64];
  // One char is held back for the terminator strtod needs. 0.1f becomes "0.1" and then the double
  // 0.1, where a plain cast would show 0.10000000149.
  const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  if (error != std::errc()) throw std::logic_error("a float longer than its shortest form");
  *end = '\0';
  return std::strtod(text, nullptr);
}

std::string FieldCell(const LineField& field) {
  if (!field.value) return {};
  if (field.flag) return *field.value != 0 ? "1" : "0";
  return ExactNumber(*field.value);
}

}  // namespace korvant::commands
