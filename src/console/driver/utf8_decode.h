#pragma once
// Reading the library's UTF-8 text one code point at a time.

#include <optional>
#include <string>
#include <string_view>

namespace korvant::console {

// The code points of text, or nullopt when text is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

}  // namespace korvant::console
