/*
 * Decodes UTF-8 strictly: ContinuationCount sizes each sequence from its lead byte, DecodeUtf8
 * gathers the bits and IsValidCodePoint checks the result; one fault rejects the whole text.
 */
#include "console/driver/utf8_decode.h"

namespace korvant::console {
namespace {

// Number of continuation bytes after a lead byte, or -1 for a byte that
// cannot start a character.
int ContinuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

bool IsValidCodePoint(char32_t ch, int continuations) {
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[continuations]) return false;  // overlong form
  if (ch >= 0xD800 && ch <= 0xDFFF) return false;   // surrogate
  return ch <= 0x10FFFF;
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int more = ContinuationCount(lead);
    if (more < 0 || i + more >= text.size()) return std::nullopt;
    // The shifted mask keeps the lead's own bits: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29
    // gives 0xE9.
    char32_t ch = more == 0 ? lead : (lead & (0x3F >> more));
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      ch = (ch << 6) | (next & 0x3F);
    }
    if (!IsValidCodePoint(ch, more)) return std::nullopt;
    out += ch;
    i += more + 1;
  }
  return out;
}

}  // namespace korvant::console
