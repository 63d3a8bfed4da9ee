#pragma once
// What the card fuzz target holds a written card to: text a spreadsheet or
// an editor opens as it is, and no cell it would run as a formula. Pure, so
// that the normal build tests the checks themselves.

#include <string>
#include <string_view>

namespace korvant::fuzz {

// Why the text is not UTF-8 made of lines ended by CR LF with no other
// control character; empty when it is.
std::string TextFault(std::string_view text);

// A cell a spreadsheet runs as a formula: one of = + - @ starts it (after any
// blanks and tabs), and it is no plain number such as -5 (a cell that starts
// with the guard ' is text).
bool LiveFormula(std::string_view cell);

}  // namespace korvant::fuzz
