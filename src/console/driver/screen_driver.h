#pragma once
// The screen driver: it reads what the program writes to the console channel,
// carries out the commands in it ("~x:l=NAME/" loads a screen library,
// "~x:S=NAME/" paints a named screen) and shows all other text on the screen
// like console output.

#include <string_view>

#include "console/driver/command_stream.h"
#include "console/driver/screen_library.h"
#include "console/screen.h"

namespace korvant::console {

class ScreenDriver {
 public:
  // unicodeBoxes: draw box lines with Unicode line-drawing characters;
  // otherwise with '-', '|' and '+' (a terminal whose locale is not UTF-8).
  ScreenDriver(Screen& screen, bool unicodeBoxes);

  // Text written to the console channel: commands are interpreted, any other
  // text shows on the screen like console output at the cursor (CR LF = line end).
  void Write(std::string_view text);

 private:
  void Execute(const DriverCommand& command);
  void LoadLibrary(std::string_view name);
  void PaintScreen(std::string_view name);
  void ShowText(std::string_view text);
  void LineFeed();

  Screen& screen_;
  bool unicodeBoxes_;
  CommandStream stream_;
  ScreenLibrary library_;  // empty until a known library is loaded
};

}  // namespace korvant::console
