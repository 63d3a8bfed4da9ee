#include "card/seen_keys.h"

#include <algorithm>

namespace korvant::card {
namespace {

constexpr std::size_t kBlockSize = 8192;
constexpr std::size_t kRecentSize = 64;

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
  if (Contains(digest)) return false;
  recent_.push_back(digest);
  if (recent_.size() == kRecentSize) Settle();
  return true;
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
