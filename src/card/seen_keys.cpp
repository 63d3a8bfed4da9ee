#include "card/seen_keys.h"

#include <algorithm>

namespace korvant::card {
namespace {

constexpr std::size_t kBlockSize = 8192;
constexpr std::size_t kRecentSize = 64;
constexpr int kFilterBits = 20;  // 2^20 bits: 128 KiB
constexpr int kFilterProbes = 4;

// The filter's bit positions for a digest: double hashing over its two halves.
std::uint64_t Probe(std::uint64_t digest, int k) {
  const std::uint64_t step = (digest >> 32) | 1;
  return ((digest & 0xffffffffu) + static_cast<std::uint64_t>(k) * step) &
         ((std::uint64_t{1} << kFilterBits) - 1);
}

// FNV-1a over the bytes, then a final mix so that near keys spread.
std::uint64_t Digest(std::string_view key) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : key) hash = (hash ^ c) * 0x100000001b3ULL;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  hash ^= hash >> 33;
  return hash;
}

}  // namespace

bool SeenKeys::Insert(std::string_view key) {
  const std::uint64_t digest = Digest(key);
  if (MaybeSeen(digest) && Contains(digest)) return false;
  Mark(digest);
  recent_.push_back(digest);
  if (recent_.size() == kRecentSize) Settle();
  return true;
}

bool SeenKeys::MaybeSeen(std::uint64_t digest) const {
  if (filter_.empty()) return false;
  for (int k = 0; k < kFilterProbes; ++k) {
    const std::uint64_t bit = Probe(digest, k);
    if ((filter_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return false;
  }
  return true;
}

void SeenKeys::Mark(std::uint64_t digest) {
  if (filter_.empty()) filter_.assign((std::size_t{1} << kFilterBits) / 64, 0);
  for (int k = 0; k < kFilterProbes; ++k) {
    const std::uint64_t bit = Probe(digest, k);
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

bool SeenKeys::Contains(std::uint64_t digest) const {
  if (std::find(recent_.begin(), recent_.end(), digest) != recent_.end()) return true;
  return std::any_of(blocks_.begin(), blocks_.end(), [digest](const auto& block) {
    return std::binary_search(block.begin(), block.end(), digest);
  });
}

// Moves the recent digests into the last block, starting a new block when it is full.
void SeenKeys::Settle() {
  if (blocks_.empty() || blocks_.back().size() + recent_.size() > kBlockSize) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockSize);
  }
  auto& block = blocks_.back();
  const auto middle = block.insert(block.end(), recent_.begin(), recent_.end());
  std::sort(middle, block.end());
  std::inplace_merge(block.begin(), middle, block.end());
  recent_.clear();
}

}  // namespace korvant::card
