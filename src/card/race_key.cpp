#include "card/race_key.h"

#include <algorithm>

namespace korvant::card {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string RaceNumberValue(std::string_view raceNumber) {
  std::string digits;
  for (char c : raceNumber) {
    if (c == ' ') continue;
    if (!IsDigit(c)) return std::string(raceNumber);
    if (c != '0' || !digits.empty()) digits += c;
  }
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
    if (spelling != raceNumber) spellings.push_back(std::move(spelling));
  }
  return spellings;
}

void RaceKey::Reset(std::size_t parts) {
  parts_ = parts;
  known_ = {};
}

void RaceKey::Set(std::size_t part, std::string_view value) {
  value_[part].assign(value);
  known_[part] = true;
}

bool RaceKey::Complete() const {
  return std::all_of(known_.begin(), known_.begin() + static_cast<std::ptrdiff_t>(parts_),
                     [](bool known) { return known; });
}

bool RaceKey::Agrees(const RaceKey& other) const {
  for (std::size_t k = 0; k < parts_; ++k) {
    if (known_[k] && other.known_[k] && value_[k] != other.value_[k]) return false;
  }
  return true;
}

void RaceKey::Learn(const RaceKey& other) {
  for (std::size_t k = 0; k < parts_; ++k) {
    if (!known_[k] && other.known_[k]) Set(k, other.value_[k]);
  }
}

std::string RaceKey::Joined() const {
  std::string joined;
  for (std::size_t k = 0; k < parts_; ++k) joined.append(value_[k]).push_back('\x1f');
  return joined;
}

}  // namespace korvant::card
