#include "card/formula_guard.h"

namespace korvant::card {
namespace {

constexpr std::string_view kFormulaStarts = "=+-@";

bool StartsFormula(char c) {
  return kFormulaStarts.find(c) != std::string_view::npos;
}

// Text that needs the guard: a formula start, or a guard already there.
bool NeedsGuard(std::string_view text) {
  if (text.empty()) return false;
  if (StartsFormula(text[0])) return true;
  return text[0] == '\'' && text.size() > 1 && (StartsFormula(text[1]) || text[1] == '\'');
}

}  // namespace

std::string GuardFormula(std::string_view text) {
  return NeedsGuard(text) ? "'" + std::string(text) : std::string(text);
}

std::string_view DropFormulaGuard(std::string_view cell) {
  if (cell.size() > 1 && cell[0] == '\'' && NeedsGuard(cell.substr(1))) return cell.substr(1);
  return cell;
}

}  // namespace korvant::card
