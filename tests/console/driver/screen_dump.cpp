// Prints a built-in screen as text, to look at it or to refresh its golden
// file: screen_dump NAME [ascii] > tests/console/driver/golden/NAME.txt
#include <iostream>
#include <string>

#include "console/driver/painted_screen.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: screen_dump NAME [ascii]\n";
    return 2;
  }
  const bool unicode = !(argc > 2 && std::string(argv[2]) == "ascii");
  std::cout << korvant::console::PaintedScreen(argv[1], unicode).Text() << '\n';
  return 0;
}
