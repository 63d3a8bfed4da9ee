#pragma once
// The fuzzer's bytes read as a stream of choices: every byte string is a
// valid script, and one that runs out reads as zeros.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvant::fuzz {

class FuzzBytes {
 public:
  explicit FuzzBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Empty() const { return at_ >= bytes_.size(); }
  std::uint8_t Next() { return Empty() ? 0 : bytes_[at_++]; }
  // One of n (n above 0).
  std::size_t Choose(std::size_t n) { return Next() % n; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Choose(items.size())];
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace korvant::fuzz
