#pragma once
// A spreadsheet that opens a card must never take a text cell for a formula:
// a text that starts with "=", "+", "-" or "@" (after any blanks and tabs,
// which a spreadsheet may trim), or with "'" followed by such a text or by
// "'", is written with one "'" in front, and reading removes exactly that
// one. "'Tis Himself" is written and read as it stands.

#include <string>
#include <string_view>

namespace korvant::card {

// Whether the text is written with the "'" in front.
bool NeedsFormulaGuard(std::string_view text);
std::string GuardFormula(std::string_view text);
std::string_view DropFormulaGuard(std::string_view cell);

}  // namespace korvant::card
