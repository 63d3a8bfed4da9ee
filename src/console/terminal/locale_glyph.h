#pragma once
// Cell characters in the terminal's own encoding.

#include <string>

namespace korvant::console {

// The bytes for one cell in the current locale: a character the terminal
// would not show in exactly one column becomes "?", so that the rows keep
// their width.
std::string LocaleGlyph(char32_t ch, bool utf8);

}  // namespace korvant::console
