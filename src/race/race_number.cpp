/*
 * Reduces a race number to the text it is compared by, and lists the spellings that share that
 * value.
 */
#include "race/race_number.h"

#include <algorithm>

namespace korvant::race {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string RaceNumberValue(std::string_view raceNumber) {
  std::string digits;
  for (char c : raceNumber) {
    // Blanks are skipped wherever they stand, so "1 2" has the value "12"; the first other
    // character that is not a digit returns the text unchanged.
    if (c == ' ') continue;
    if (!IsDigit(c)) return std::string(raceNumber);
    if (c != '0' || !digits.empty()) digits += c;
  }
  // Zeros alone leave no digits but still have a value: "00" is "0".
  if (digits.empty() && raceNumber.find('0') != std::string_view::npos) return "0";
  return digits.empty() ? std::string(raceNumber) : digits;
}

std::vector<std::string> RaceNumberSpellings(std::string_view raceNumber) {
  std::vector<std::string> spellings{std::string(raceNumber)};
  const std::string value = RaceNumberValue(raceNumber);
  const bool whole = !value.empty() && std::all_of(value.begin(), value.end(), IsDigit);
  if (!whole) return spellings;
  std::vector<std::string> all{value};
  if (value.size() == 1) all.insert(all.end(), {"0" + value, " " + value});
  for (std::string& spelling : all) {
    // The given text already stands first, so its twin is skipped: "07" yields "07", "7", " 7".
    if (spelling != raceNumber) spellings.push_back(std::move(spelling));
  }
  return spellings;
}

}  // namespace korvant::race
