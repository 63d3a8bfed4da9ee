#include "cli/version_text.h"

#include <curses.h>
#include <sqlite3.h>

namespace korvant::cli {

std::string LibraryVersionsLine() {
  // curses_version() already names the library ("ncurses 6.4.20221231").
  return std::string(curses_version()) + ", SQLite " + sqlite3_libversion() + "\n";
}

}  // namespace korvant::cli
