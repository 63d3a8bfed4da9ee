/*
 * Picks a cell's bytes: ASCII, and under UTF-8 the controls below 0xa0, go straight to Utf8Glyph,
 * while other characters must first prove one column wide.
 */
#include "console/terminal/locale_glyph.h"

#include <climits>
#include <cwchar>

#include "console/terminal/frame_renderer.h"

namespace korvant::console {

std::string LocaleGlyph(char32_t ch, bool utf8) {
  if (ch < 0x80 || (utf8 && ch < 0xa0)) return Utf8Glyph(ch);
  const auto wide = static_cast<wchar_t>(ch);
  if (wcwidth(wide) != 1) return "?";
  if (utf8) return Utf8Glyph(ch);
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, wide, &state);
  // The locale's encoding has no such character.
  if (length == static_cast<std::size_t>(-1)) return "?";
  return std::string(bytes, length);
}

}  // namespace korvant::console
