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

// Every special byte is below this one: a byte from it up is ordinary text.
constexpr unsigned char kAboveSpecials = ',' + 1;
static_assert([] {
  for (char c : kSpecials) {
    if (static_cast<unsigned char>(c) >= kAboveSpecials) return false;
  }
  return true;
}());

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Eight bytes, the first in the lowest: the first marked byte is the lowest.
std::uint64_t LoadWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The top bit of every byte of word below kAboveSpecials: the specials, and
// the few other low bytes (blanks, mostly), which are looked at one by one.
// A byte's low seven bits plus the offset stay within the byte.
std::uint64_t LowBytes(std::uint64_t word) {
  const std::uint64_t notLow = ((word & kLowBits) + kEveryByte * (0x80 - kAboveSpecials)) | word;
  return ~notLow & kHighBits;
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
    // Eight bytes at a time; most hold a comma or two and few other low bytes.
    for (; end_ - at >= 8; at += 8) {
      for (std::uint64_t marks = LowBytes(LoadWord(at)); marks != 0; marks &= marks - 1) {
        const char* low = at + std::countr_zero(marks) / 8;
        if (*low == ',') {
          EndField(low);
        } else if (kSpecial[static_cast<unsigned char>(*low)]) {
          return End(low);
        }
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
