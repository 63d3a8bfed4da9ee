/*
 * Checks a written card's text and its single cells. TextFault walks the text once, stepping over
 * CR LF pairs and measuring other characters with SequenceLength, and stops at the first fault.
 * LiveFormula judges one cell, with PlainNumber letting signed numbers through.
 */
#include "card_cells.h"

#include <algorithm>
#include <cstdint>

namespace korvant::fuzz {
namespace {

// The length of the UTF-8 sequence at the start of text, 0 when there is
// none there (a stray byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  // For length 3 the mask is 0x0F, the lead's payload bits.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(k) & 0x3F);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Catches overlong forms the lead byte alone cannot show: E0 80 80 decodes to 0, below the 0x800
  // that three bytes must reach.
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Takes -5 and 12.40 but not +5, 5. or -.5: only a minus may lead, and a point needs digits on
// both sides.
bool PlainNumber(std::string_view cell) {
  if (!cell.empty() && cell[0] == '-') cell.remove_prefix(1);
  const std::size_t point = cell.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (point == std::string_view::npos) return digits(cell);
  return digits(cell.substr(0, point)) && digits(cell.substr(point + 1));
}

}  // namespace

std::string TextFault(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      at += 2;
      continue;
    }
    // A CR without its LF, a lone LF and a tab all end up here.
    if ((static_cast<unsigned char>(c) < 0x20 || c == 0x7F))
      return "control byte " + std::to_string(static_cast<unsigned char>(c)) + " at byte " +
             std::to_string(at) + " (only CR LF ends a line)";
    const std::size_t length = SequenceLength(text.substr(at));
    if (length == 0) return "no UTF-8 at byte " + std::to_string(at);
    at += length;
  }
  if (!text.empty() && !text.ends_with("\r\n")) return "the last line is not ended by CR LF";
  return {};
}

// A spreadsheet may trim the blanks and tabs before a formula start.
bool LiveFormula(std::string_view cell) {
  const std::size_t first = cell.find_first_not_of(" \t");
  // The npos test comes first, so an empty cell is never indexed; the guard counts only as the
  // untrimmed cell's first character.
  if (first == std::string_view::npos || cell[0] == '\'') return false;
  cell.remove_prefix(first);
  if (PlainNumber(cell)) return false;
  return std::string_view("=+-@").find(cell[0]) != std::string_view::npos;
}

}  // namespace korvant::fuzz
