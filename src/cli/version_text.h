#pragma once
// The second line of `korvant --version`: the versions of the terminal and
// store libraries the program runs with, as loaded at run time (they may be
// newer than the ones it was built against), for bug reports.

#include <string>

namespace korvant::cli {

// "ncurses 6.4.20221231, SQLite 3.40.1\n"
std::string LibraryVersionsLine();

}  // namespace korvant::cli
