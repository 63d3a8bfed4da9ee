/*
 * Keeps a race's key as up to three text parts with a known flag for each, so that rows with a
 * refused cell can still be compared and filled in from one another.
 */
#include "card/race_key.h"

#include <algorithm>

namespace korvant::card {
void RaceKey::Reset(std::size_t parts) {
  // The old texts stay in value_; with their flags cleared, Agrees and Learn do not read them.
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
  // The separator ends each part, so "1" and "23" join differently from "12" and "3".
  for (std::size_t k = 0; k < parts_; ++k) joined.append(value_[k]).push_back('\x1f');
  return joined;
}

}  // namespace korvant::card
