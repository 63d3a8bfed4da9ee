#pragma once
// The races a card has already shown, as 64-bit digests of their keys, in
// sorted blocks of fixed size: 8 bytes a race, however long the card, and a
// fixed 128 KiB filter that answers "never seen" for nearly every new key
// without a search.

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvant::card {

class SeenKeys {
 public:
  // False when the key was seen before; otherwise remembers it.
  bool Insert(std::string_view key);

 private:
  bool Contains(std::uint64_t digest) const;
  bool MaybeSeen(std::uint64_t digest) const;
  void Mark(std::uint64_t digest);
  void Settle();

  std::vector<std::vector<std::uint64_t>> blocks_;  // each sorted, full but the last
  std::vector<std::uint64_t> recent_;               // unsorted, a few at most
  std::vector<std::uint64_t> filter_;               // bits set by every digest seen
};

}  // namespace korvant::card
