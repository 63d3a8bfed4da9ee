#pragma once
// Reading a typed line with echo, as an answer to a question.

#include <string>

#include "console/devices.h"
#include "console/screen.h"

namespace korvant::console {

// Reads keys until Enter. Printable characters (codes 32 to 126) are echoed at
// the cursor in the current colours, as long as they fit on the row;
// Backspace takes back the last one; other keys are ignored. Enter moves the
// cursor to the start of the next row. The cursor is shown while the line is
// read, and then shown or hidden again as it was. Returns the typed text.
std::string ReadLine(Screen& screen, Keyboard& keyboard);

}  // namespace korvant::console
