#pragma once
// What a card's cell may hold: exactly what the race form would accept and
// keep in the same field, checked by the form's own rules. Each reader fills
// the value as the race record holds it and returns the empty text, or returns
// what is wrong with the cell and what is allowed.

#include <cstdint>
#include <string>
#include <string_view>

#include "race/race_card.h"
#include "rules/race_rules.h"

namespace korvant::card {

// "MM/DD/YY" passing the form's date check, "YYYY-MM-DD" taken as the same
// date, or empty (the form's empty date).
std::string ReadDate(std::string_view cell, std::string& date);
// Up to 20 characters of codes 32 to 126; the first letter upper-cased.
std::string ReadTrack(std::string_view cell, std::string& track);
// Up to 2 of the characters the form's race-number field takes.
std::string ReadRaceNumber(std::string_view cell, std::string& raceNumber);
// Up to 17 characters of codes 32 to 126; the first letter upper-cased.
std::string ReadHorseName(std::string_view cell, std::string& name);
// A whole number from -9 to 99 with an optional sign; empty is 0.
std::string ReadRating(std::string_view cell, float& rating);
// ReadRating's rule without its words, for the many cells that keep it:
// false, and rating untouched, when the cell is no rating.
inline bool TakeRating(std::string_view cell, float& rating) {
  std::size_t at = 0;
  const bool negative = !cell.empty() && cell[0] == '-';
  if (!cell.empty() && (negative || cell[0] == '+')) {
    if (cell.size() == 1) return false;
    at = 1;
  }
  if (cell.size() - at > static_cast<std::size_t>(rules::kNumberLength)) return false;
  int value = 0;
  for (; at < cell.size(); ++at) {
    const int digit = cell[at] - '0';
    if (digit < 0 || digit > 9) return false;
    value = value * 10 + digit;
  }
  if (negative) value = -value;
  // A whole number fits when it is in range: the range check alone is the rule's.
  if (value < rules::kLowestRating || value > rules::kHighestRating) return false;
  rating = static_cast<float>(value);
  return true;
}
// A saved race's ID: a whole number from 1 up.
std::string ReadRaceId(std::string_view cell, std::int64_t& id);

// Whether every value of the race is one the readers above give back
// unchanged, with 1 to 13 horses: the race can travel on a card.
bool CardCanCarry(const race::RaceCard& card);

}  // namespace korvant::card
