#pragma once
// The BLOB columns' format: 32-bit IEEE floats and small row numbers packed
// little-endian, so a store reads the same on every machine. Pure.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "race/race_card.h"
#include "race/race_run.h"

namespace korvant::store {

using Bytes = std::vector<unsigned char>;
using ByteView = std::span<const unsigned char>;

inline constexpr size_t kRatingCount = race::kFormHorses * race::kFactorCount;  // 104

// One value at `at`, little-endian: the format's building blocks.
inline constexpr size_t kFloatSize = 4, kDoubleSize = 8;
void PutFloat(unsigned char* at, float value);
float FloatAt(const unsigned char* at);
void PutDouble(unsigned char* at, double value);
double DoubleAt(const unsigned char* at);

Bytes PackFloats(const std::vector<float>& values);
// nullopt when the size is not a whole number of floats.
std::optional<std::vector<float>> UnpackFloats(ByteView bytes);

// One byte a row number (rows are 1 to 16).
Bytes PackRows(const std::vector<int>& rows);
std::vector<int> UnpackRows(ByteView bytes);

// The form's 104 ratings, horse 1's factors 1 to 8 first.
Bytes PackRatings(const race::RatingTable& ratings);
// Fills horses 1 to 13, factors 1 to 8; false when the size is wrong.
bool UnpackRatings(ByteView bytes, race::RatingTable& ratings);

// 64-bit IEEE doubles, little-endian; nullopt when the size is not a whole
// number of them.
Bytes PackDoubles(const std::vector<double>& values);
std::optional<std::vector<double>> UnpackDoubles(ByteView bytes);

// The places of form horse rows 1 to 13, one byte a row.
Bytes PackPlaces(const race::RaceRun& run);
// false when the size is wrong.
bool UnpackPlaces(ByteView bytes, race::RaceRun& run);

}  // namespace korvant::store
