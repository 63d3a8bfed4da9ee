/*
 * Converts numbers, row lists, ratings and places to and from byte strings whose layout does not
 * depend on the machine. Everything wider than a byte goes through one pair of shift loops, and
 * the vector and table functions only add the indexing and a size check. Values are not judged
 * here: a reader refuses a wrong size, and the ranges are left to its caller.
 */
#include "store/packed_values.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace korvant::store {
namespace {

template <typename Bits>
void PutBits(unsigned char* at, Bits bits) {
  // The lowest byte goes first, whatever the processor's own order: 1.0f has the bits 0x3F800000
  // and is stored as 00 00 80 3F.
  for (size_t k = 0; k < sizeof bits; ++k) at[k] = static_cast<unsigned char>(bits >> (8 * k));
}

template <typename Bits>
Bits BitsAt(const unsigned char* at) {
  Bits bits = 0;
  // The cast comes before the shift because a byte would otherwise be widened only to int, too
  // narrow for the shifts of up to 56 that a double needs.
  for (size_t k = 0; k < sizeof bits; ++k) bits |= static_cast<Bits>(at[k]) << (8 * k);
  return bits;
}

void AppendFloat(Bytes& out, float value) {
  const size_t at = out.size();
  out.resize(at + kFloatSize);
  PutFloat(out.data() + at, value);
}

float FloatAtIndex(ByteView bytes, size_t index) {
  return FloatAt(bytes.data() + index * kFloatSize);
}

}  // namespace

void PutFloat(unsigned char* at, float value) {
  PutBits(at, std::bit_cast<std::uint32_t>(value));
}

float FloatAt(const unsigned char* at) {
  return std::bit_cast<float>(BitsAt<std::uint32_t>(at));
}

void PutDouble(unsigned char* at, double value) {
  PutBits(at, std::bit_cast<std::uint64_t>(value));
}

double DoubleAt(const unsigned char* at) {
  return std::bit_cast<double>(BitsAt<std::uint64_t>(at));
}

Bytes PackDoubles(const std::vector<double>& values) {
  Bytes out(values.size() * kDoubleSize);
  for (size_t k = 0; k < values.size(); ++k) PutDouble(out.data() + k * kDoubleSize, values[k]);
  return out;
}

std::optional<std::vector<double>> UnpackDoubles(ByteView bytes) {
  if (bytes.size() % kDoubleSize != 0) return std::nullopt;
  std::vector<double> values;
  for (size_t at = 0; at < bytes.size(); at += kDoubleSize)
    values.push_back(DoubleAt(bytes.data() + at));
  return values;
}

Bytes PackFloats(const std::vector<float>& values) {
  Bytes out;
  out.reserve(values.size() * kFloatSize);
  for (float v : values) AppendFloat(out, v);
  return out;
}

std::optional<std::vector<float>> UnpackFloats(ByteView bytes) {
  if (bytes.size() % kFloatSize != 0) return std::nullopt;
  std::vector<float> values(bytes.size() / kFloatSize);
  for (size_t k = 0; k < values.size(); ++k) values[k] = FloatAtIndex(bytes, k);
  return values;
}

Bytes PackRows(const std::vector<int>& rows) {
  Bytes out;
  out.reserve(rows.size());
  // The cast keeps only the low eight bits, so a row number must lie in 0 to 255 to come back
  // unchanged.
  for (int row : rows) out.push_back(static_cast<unsigned char>(row));
  return out;
}

// Any size is valid at one byte a row, so there is no failure to report; callers check the row
// numbers.
std::vector<int> UnpackRows(ByteView bytes) {
  return std::vector<int>(bytes.begin(), bytes.end());
}

Bytes PackRatings(const race::RatingTable& ratings) {
  Bytes out(kRatingCount * kFloatSize);
  unsigned char* at = out.data();
  for (int h = 1; h <= race::kFormHorses; ++h) {
    for (int f = 1; f <= race::kFactorCount; ++f, at += kFloatSize) PutFloat(at, ratings[h][f]);
  }
  return out;
}

bool UnpackRatings(ByteView bytes, race::RatingTable& ratings) {
  // Checked before the first write, so a refused value leaves the table as it was.
  if (bytes.size() != kRatingCount * kFloatSize) return false;
  size_t index = 0;
  for (int h = 1; h <= race::kFormHorses; ++h) {
    for (int f = 1; f <= race::kFactorCount; ++f) ratings[h][f] = FloatAtIndex(bytes, index++);
  }
  return true;
}

Bytes PackPlaces(const race::RaceRun& run) {
  Bytes out;
  for (int row = 1; row <= race::kFormHorses; ++row)
    out.push_back(static_cast<unsigned char>(run.Place(row)));
  return out;
}

bool UnpackPlaces(ByteView bytes, race::RaceRun& run) {
  if (bytes.size() != static_cast<size_t>(race::kFormHorses)) return false;
  // Byte 0 belongs to row 1. The byte is handed on as it is, and ResultDamage refuses a place
  // above 13.
  for (int row = 1; row <= race::kFormHorses; ++row) run.SetPlace(row, bytes[size_t(row - 1)]);
  return true;
}

}  // namespace korvant::store
