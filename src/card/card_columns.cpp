/*
 * Turns a card's header row into a map from column number to field position, so that rows can be
 * read whatever their column order. One walk over the header places the known names, then the
 * required columns are checked for gaps. The first problem found ends the mapping.
 */
#include "card/card_columns.h"

#include <algorithm>

#include "card/cell_text.h"

namespace korvant::card {
namespace {

// In the order of the Column enum, since a name's index is its column number: "id" stands at 12,
// which is Column::kId.
constexpr std::array<std::string_view, kColumnCount> kNames{
    "date",         "track", "race",      "horse",      "stretch_drive",
    "last_3_races", "class", "money_won", "last_raced", "expert_selection",
    "jockey",       "age",   "id",        "finish",     "win_payoff",
    "scratched",    "odds",  "entry"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Only A to Z change, whatever the locale; bytes of UTF-8 text pass through untouched.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return lower;
}

std::optional<int> KnownColumn(std::string_view name) {
  const auto at = std::find(kNames.begin(), kNames.end(), Lower(name));
  if (at == kNames.end()) return std::nullopt;
  return static_cast<int>(at - kNames.begin());
}

}  // namespace

std::string_view ColumnName(int column) {
  return kNames.at(static_cast<std::size_t>(column));
}

std::string RequiredHeader() {
  std::string header;
  for (int c = 0; c < kRequiredColumns; ++c) {
    header += (c == 0 ? "" : ",") + std::string(ColumnName(c));
  }
  return header;
}

std::optional<ColumnMap> MapHeader(const std::vector<std::string_view>& header,
                                   std::string& problem) {
  ColumnMap map;
  for (std::size_t k = 0; k < header.size(); ++k) {
    map.names.emplace_back(header[k]);
    const std::optional<int> column = KnownColumn(header[k]);
    // An unknown name may repeat, and it stays in names, whose size is the field count the card
    // reader expects of a row.
    if (!column) continue;
    if (map.field[static_cast<std::size_t>(*column)]) {
      problem = "column " + ShownCell(header[k]) + " twice, and each column is named once";
      return std::nullopt;
    }
    map.field[static_cast<std::size_t>(*column)] = static_cast<int>(k);
  }
  // Columns 0 to 11, date to age, must be there; from kId on they may be missing.
  for (int c = 0; c < kRequiredColumns; ++c) {
    if (map.field[static_cast<std::size_t>(c)]) continue;
    problem = "no column \"" + std::string(ColumnName(c)) + "\", and a card has the columns " +
              RequiredHeader() + " in any order";
    return std::nullopt;
  }
  return map;
}

}  // namespace korvant::card
