#include "store/packed_values.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace korvant::store {
namespace {

constexpr size_t kFloatSize = 4;

void PutFloat(unsigned char* at, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(bits >> (8 * k));
}

void AppendFloat(Bytes& out, float value) {
  const size_t at = out.size();
  out.resize(at + kFloatSize);
  PutFloat(out.data() + at, value);
}

float FloatAt(ByteView bytes, size_t index) {
  std::uint32_t bits = 0;
  for (size_t k = 0; k < kFloatSize; ++k)
    bits |= static_cast<std::uint32_t>(bytes[index * kFloatSize + k]) << (8 * k);
  return std::bit_cast<float>(bits);
}

}  // namespace

Bytes PackDoubles(const std::vector<double>& values) {
  Bytes out;
  for (const double value : values) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8)
      out.push_back(static_cast<unsigned char>(bits >> shift));
  }
  return out;
}

std::optional<std::vector<double>> UnpackDoubles(ByteView bytes) {
  constexpr size_t kDoubleSize = 8;
  if (bytes.size() % kDoubleSize != 0) return std::nullopt;
  std::vector<double> values;
  for (size_t at = 0; at < bytes.size(); at += kDoubleSize) {
    std::uint64_t bits = 0;
    for (size_t k = 0; k < kDoubleSize; ++k)
      bits |= static_cast<std::uint64_t>(bytes[at + k]) << (8 * k);
    values.push_back(std::bit_cast<double>(bits));
  }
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
  for (size_t k = 0; k < values.size(); ++k) values[k] = FloatAt(bytes, k);
  return values;
}

Bytes PackRows(const std::vector<int>& rows) {
  Bytes out;
  out.reserve(rows.size());
  for (int row : rows) out.push_back(static_cast<unsigned char>(row));
  return out;
}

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
  if (bytes.size() != kRatingCount * kFloatSize) return false;
  size_t index = 0;
  for (int h = 1; h <= race::kFormHorses; ++h) {
    for (int f = 1; f <= race::kFactorCount; ++f) ratings[h][f] = FloatAt(bytes, index++);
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
  for (int row = 1; row <= race::kFormHorses; ++row) run.SetPlace(row, bytes[size_t(row - 1)]);
  return true;
}

}  // namespace korvant::store
