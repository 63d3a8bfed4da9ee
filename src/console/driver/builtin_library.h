#pragma once
// The screen library built into the program (generated from krvt1.pak.txt).

#include <string_view>

namespace korvant::console {

// The name the load command gives for the built-in library.
inline constexpr std::string_view kBuiltinLibraryName = "krvt1.pak";

std::string_view BuiltinLibraryText();

}  // namespace korvant::console
