#pragma once
// Line 25, where the engine tells the user something, and the driver's own
// prompts that stand there.

#include <string_view>

#include "console/screen.h"

namespace korvant::forms {

// The message line is the screen's last row. A message ends by column 79, so
// that writing it can never scroll the screen.
inline constexpr int kMessageRow = console::kRows;
inline constexpr int kMessageLastCol = console::kCols - 1;

inline constexpr std::string_view kPressAnyKey = " Press any key for next screen ";
inline constexpr std::string_view kAbortQuestion =
    "Validation error: Esc to abort, any other key to continue.";

// The column where a message of this length starts: (81 - length) / 2, a
// half going to the even neighbour; at least column 1.
int MessageColumn(int length);

}  // namespace korvant::forms
