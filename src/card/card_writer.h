#pragma once
// Writing CSV the way a card is read back: RFC 4180, CR LF line ends, a cell
// quoted only where it holds a comma, a quote or a line break, and text cells
// guarded against being taken for formulas.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "card/card_reader.h"
#include "race/race_card.h"

namespace korvant::card {

// One cell as CSV writes it.
std::string CsvCell(std::string_view value);
// A text cell: guarded against formulas, then as CsvCell writes it.
std::string TextCell(std::string_view text);

// The same cells added to the end of text.
void AppendCsvCell(std::string& text, std::string_view value);
void AppendTextCell(std::string& text, std::string_view value);

// The cells joined by commas, ended by CR LF, added to the end of text.
void AppendCsvLine(std::string& text, std::span<const std::string_view> cells);
// The cells joined by commas, ended by CR LF.
void WriteCsvLine(std::ostream& out, std::span<const std::string_view> cells);
void WriteCsvLine(std::ostream& out, std::initializer_list<std::string_view> cells);
void WriteCsvLine(std::ostream& out, std::span<const std::string> cells);

// The optional groups of columns after the ID: how the race was run (finish,
// win_payoff, scratched) and its betting (odds, entry), in that order.
struct OptionalColumns {
  bool runs = false;
  bool betting = false;
};

// The card's header, with the id column after the ratings and the optional
// columns after it; `withRuns` is the runs alone.
void WriteCardHeader(std::ostream& out, OptionalColumns columns);
void WriteCardHeader(std::ostream& out, bool withRuns = false);
// Rows 1 to the horse count, each with the race's ID and the optional
// columns of `run` (the header must have the same). Odds go out as their
// value, a decimal of up to four places: a spreadsheet would take 5-2 for a
// date. The race must be one CardCanCarry accepts. Without `columns`, `run`
// gives the columns of how the race was run.
void WriteCardRace(std::ostream& out, const race::RaceCard& card, std::int64_t id,
                   const race::RaceRun& run, OptionalColumns columns);
void WriteCardRace(std::ostream& out, const race::RaceCard& card, std::int64_t id,
                   const race::RaceRun* run = nullptr);

}  // namespace korvant::card
