#pragma once
// The BLOB columns' format: 32-bit IEEE floats and small row numbers packed
// little-endian, so a store reads the same on every machine. Pure.

#include <array>
#include <optional>
#include <vector>

#include "race/race_card.h"

namespace korvant::store {

using Bytes = std::vector<unsigned char>;

inline constexpr size_t kRatingCount = race::kFormHorses * race::kFactorCount;  // 104

Bytes PackFloats(const std::vector<float>& values);
// nullopt when the size is not a whole number of floats.
std::optional<std::vector<float>> UnpackFloats(const Bytes& bytes);

// One byte a row number (rows are 1 to 16).
Bytes PackRows(const std::vector<int>& rows);
std::vector<int> UnpackRows(const Bytes& bytes);

// The form's 104 ratings, horse 1's factors 1 to 8 first.
Bytes PackRatings(const race::RatingTable& ratings);
// Fills horses 1 to 13, factors 1 to 8; false when the size is wrong.
bool UnpackRatings(const Bytes& bytes, race::RatingTable& ratings);

}  // namespace korvant::store
