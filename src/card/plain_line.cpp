#include "card/plain_line.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace korvant::card {
namespace {

// The bytes that end a field or a line, or that need the parser.
constexpr std::array<char, 4> kSpecials = {',', '\n', '\r', '"'};

constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (char c : kSpecials) special[static_cast<unsigned char>(c)] = true;
  return special;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// Eight bytes, the first in the lowest: the first marked byte is the lowest.
std::uint64_t LoadWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The top bit of every byte of word that is c: exact, no carry crosses bytes.
std::uint64_t BytesOf(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ (kEveryByte * static_cast<unsigned char>(c));
  return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

std::uint64_t SpecialBytes(std::uint64_t word) {
  std::uint64_t marks = 0;
  for (char c : kSpecials) marks |= BytesOf(word, c);
  return marks;
}

// Splits the line from its start at its commas, up to the first other
// special byte.
class LineSplit {
 public:
  LineSplit(std::string_view bytes, std::size_t keep, std::vector<std::string_view>& fields)
      : begin_(bytes.data()),
        end_(begin_ + bytes.size()),
        field_(begin_),
        keep_(keep),
        fields_(fields) {
    fields.clear();
  }

  PlainLine Split() {
    const char* at = begin_;
    // Eight bytes at a time; most hold a comma or two and nothing else.
    for (; end_ - at >= 8; at += 8) {
      for (std::uint64_t marks = SpecialBytes(LoadWord(at)); marks != 0; marks &= marks - 1) {
        const char* special = at + std::countr_zero(marks) / 8;
        if (*special != ',') return End(special);
        EndField(special);
      }
    }
    for (; at != end_; ++at) {
      if (!kSpecial[static_cast<unsigned char>(*at)]) continue;
      if (*at != ',') return End(at);
      EndField(at);
    }
    return {};  // the line goes on past these bytes
  }

 private:
  void EndField(const char* at) {
    if (count_++ < keep_) fields_.emplace_back(field_, static_cast<std::size_t>(at - field_));
    field_ = at + 1;
  }

  // The line's end at `at`, or none when the byte there needs the parser.
  PlainLine End(const char* at) {
    std::size_t lineEnd = 1;
    if (*at == '\r' && at + 1 != end_ && at[1] == '\n') {
      lineEnd = 2;
    } else if (*at != '\n') {
      return {};  // a quote or a CR alone: the parser's to read
    }
    if (at != begin_) EndField(at);
    const auto content = static_cast<std::size_t>(at - begin_);
    return {content + lineEnd, std::string_view(begin_, content), count_};
  }

  const char* const begin_;
  const char* const end_;
  const char* field_;  // where the field being read starts
  std::size_t count_ = 0;
  const std::size_t keep_;
  std::vector<std::string_view>& fields_;
};

}  // namespace

PlainLine SplitPlainLine(std::string_view bytes, std::size_t keep,
                         std::vector<std::string_view>& fields) {
  return LineSplit(bytes, keep, fields).Split();
}

}  // namespace korvant::card
