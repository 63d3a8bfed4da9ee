#pragma once
// The race picker on the text screen: its picture (RACES in the screen
// library) painted once, then the parts that change written over it: the
// filter and the count, the heading, one page of races with the cursor's
// race lit, and the message line. The terminal shows only the cells that
// changed.

#include <string_view>

#include "console/driver/screen_driver.h"
#include "console/screen.h"
#include "picker/race_picker.h"

namespace korvant::picker {

inline constexpr int kFirstListRow = 6;
inline constexpr int kListRows = 16;  // rows 6 to 21

// Loads the screen library and paints the picker's picture.
void ShowPickerScreen(console::Screen& screen, console::ScreenDriver& driver);

// Writes the picker's state over its picture; `message` stands on the
// message line (blank when empty).
void DrawPicker(console::Screen& screen, const RacePicker& picker, int idWidth,
                std::string_view message);

}  // namespace korvant::picker
