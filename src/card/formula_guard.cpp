#include "card/formula_guard.h"

namespace korvant::card {
namespace {

constexpr std::string_view kFormulaStarts = "=+-@";

bool IsAsciiLetterOrDigit(char c) {
  const char lower = static_cast<char>(c | 0x20);
  return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'z');
}

bool StartsFormula(char c) {
  return kFormulaStarts.find(c) != std::string_view::npos;
}

// A formula start after the blanks and tabs a spreadsheet trims on import.
bool StartsLiveFormula(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first != std::string_view::npos && StartsFormula(text[first]);
}

}  // namespace

bool NeedsFormulaGuard(std::string_view text) {
  // Most texts start with a letter or a digit: neither a blank, a formula's
  // start nor a guard.
  if (text.empty() || IsAsciiLetterOrDigit(text[0])) return false;
  if (StartsLiveFormula(text)) return true;
  return text.size() > 1 && text[0] == '\'' &&
         (StartsLiveFormula(text.substr(1)) || text[1] == '\'');
}

std::string GuardFormula(std::string_view text) {
  return NeedsFormulaGuard(text) ? "'" + std::string(text) : std::string(text);
}

std::string_view DropFormulaGuard(std::string_view cell) {
  if (cell.size() > 1 && cell[0] == '\'' && NeedsFormulaGuard(cell.substr(1)))
    return cell.substr(1);
  return cell;
}

}  // namespace korvant::card
