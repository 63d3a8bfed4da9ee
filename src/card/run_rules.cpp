#include "card/run_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "card/cell_text.h"
#include "race/race_card.h"

namespace korvant::card {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at most one point among them: no sign, exponent or blanks.
bool PlainAmount(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return AllDigits(text);
  const std::string_view whole = text.substr(0, point);
  const std::string_view cents = text.substr(point + 1);
  return (whole.empty() || AllDigits(whole)) && (cents.empty() || AllDigits(cents)) &&
         !(whole.empty() && cents.empty());
}

}  // namespace

std::string ReadPlace(std::string_view cell, std::uint8_t& place) {
  place = 0;
  if (cell.empty()) return {};
  int value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (!AllDigits(cell) || error != std::errc() || end != cell.data() + cell.size() || value < 1 ||
      value > race::kFormHorses) {
    return ShownCell(cell) +
           " is not a place, and a place is a whole number from 1 (the winner) to 13, or empty " +
           "while unknown";
  }
  place = static_cast<std::uint8_t>(value);
  return {};
}

std::string ReadPayoff(std::string_view cell, std::optional<double>& payoff) {
  payoff.reset();
  if (cell.empty()) return {};
  constexpr std::size_t kLongest = 32;
  double value = 0;
  bool read = cell.size() <= kLongest && PlainAmount(cell);
  if (read) {
    const auto [end, error] =
        std::from_chars(cell.data(), cell.data() + cell.size(), value, std::chars_format::fixed);
    read = error == std::errc() && end == cell.data() + cell.size() && std::isfinite(value) &&
           value > 0;
  }
  if (!read) {
    return ShownCell(cell) +
           " is not a payoff, and a payoff is a positive amount such as 12.40, or empty";
  }
  payoff = value;
  return {};
}

std::string ReadScratched(std::string_view cell, bool& scratched) {
  scratched = cell == "y" || cell == "Y";
  if (scratched || cell.empty()) return {};
  return ShownCell(cell) + " is not a scratch mark, and the mark is y for a horse that did not " +
         "run, or empty";
}

std::string PayoffCell(double payoff) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, payoff, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

}  // namespace korvant::card
