#include "card/cell_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace korvant::card {
namespace {

constexpr std::size_t kShownChars = 20;

// The length of the UTF-8 sequence that starts at text[at], or 0 when the
// bytes there are no well-formed sequence (overlong forms, surrogates and
// code points above U+10FFFF included).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, lead byte 0xC2).
bool IsControl(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead < 32 || lead == 127;
  return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

}  // namespace

std::string ShownName(std::string_view name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = SequenceLength(name, at);
    if (length == 0 || IsControl(name, at, length)) {
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < bytes; ++k)
        AppendEscaped(shown, static_cast<unsigned char>(name[at + k]));
      at += bytes;
      continue;
    }
    shown.append(name.substr(at, length));
    at += length;
  }
  return shown;
}

// Bytes 1 to 127 only, eight at a time: a byte with its top bit set, or a
// zero byte, shows in the word's top bits.
bool IsPlainAscii(std::string_view cell) {
  constexpr std::uint64_t kLow = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  std::size_t k = 0;
  for (; k + 8 <= cell.size(); k += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, cell.data() + k, sizeof word);
    if (((word | ((word - kLow) & ~word)) & kHigh) != 0) return false;
  }
  for (; k < cell.size(); ++k) {
    if (cell[k] == '\0' || static_cast<unsigned char>(cell[k]) >= 0x80) return false;
  }
  return true;
}

std::string CheckText(std::string_view cell) {
  if (IsPlainAscii(cell)) return {};
  for (std::size_t at = 0; at < cell.size();) {
    if (cell[at] == '\0') return "a NUL byte, and a card is text without NUL bytes";
    const std::size_t length = SequenceLength(cell, at);
    if (length == 0) return "bytes that are not UTF-8, and a card is UTF-8 text";
    at += length;
  }
  return {};
}

std::string ShownCell(std::string_view cell) {
  std::string shown = "\"";
  for (std::size_t k = 0; k < cell.size() && k < kShownChars; ++k) {
    if (IsPrintableAscii(cell[k])) {
      shown += cell[k];
    } else {
      AppendEscaped(shown, static_cast<unsigned char>(cell[k]));
    }
  }
  return shown + (cell.size() > kShownChars ? "...\"" : "\"");
}

}  // namespace korvant::card
