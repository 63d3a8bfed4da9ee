#pragma once
// What a window too small for the 80 x 25 screen shows instead of it.

#include <string>

namespace korvant::console {

bool FitsScreen(int cols, int rows);

// The notice for a window of cols x rows, its lines broken between words
// to fit the window's width.
std::string SizeNotice(int cols, int rows);

}  // namespace korvant::console
