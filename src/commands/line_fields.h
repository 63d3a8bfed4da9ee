#pragma once
// The figures the line gives each running horse, by the names its CSV
// columns and JSON keys carry: one home for `line` and `rank --line`.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/priced_race.h"

namespace korvant::commands {

struct LineField {
  std::string_view name;
  std::optional<double> value;  // none: not known (an empty cell, JSON null)
  bool flag = false;            // a yes or no, 1 or 0
};

inline constexpr std::array<std::string_view, 8> kLineFieldNames{
    "probability",        "combined_probability", "fair_odds", "odds",
    "public_probability", "expected_return",      "stake",     "overlay"};

// How stakes are given: fractions of the bankroll, or whole dollars of
// `bankroll`, rounded down, a stake under the $2 minimum bet given as 0.
inline constexpr double kSmallestBet = 2;
struct StakeUnit {
  std::optional<double> bankroll;
};

// Horse `horse` of race.rows: its interest's figures, the stake only at the
// interest's first horse. In the order of kLineFieldNames.
std::vector<LineField> LineFields(const PricedRace& race, std::size_t horse, StakeUnit unit);

// The stake of a fraction of the bankroll in the unit asked for.
double StakeIn(double fraction, StakeUnit unit);

// The shortest decimal that reads back as exactly `value` (finite).
std::string ExactNumber(double value);

// A stored single-precision value as the double of its shortest decimal, so
// that JSON writes that decimal.
double StoredDecimal(float value);

// The field as a CSV cell: its exact number, 1 or 0, or empty.
std::string FieldCell(const LineField& field);

}  // namespace korvant::commands
