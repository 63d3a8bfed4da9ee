/*
 * Turns a race into card rows in two steps: each value first becomes finished cell text, then the
 * cells of a row are joined into one line and written at once. Quoting and the formula guard
 * belong to the first step alone; the line functions add only commas and CR LF, so a raw value
 * with a comma passed to them would split into two cells. Row cells are views into strings that
 * must live until their line is written. Header and rows take the same OptionalColumns and must
 * add their groups in the same order.
 */
#include "card/card_writer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "card/card_columns.h"
#include "card/formula_guard.h"
#include "card/run_rules.h"
#include "rules/date_check.h"
#include "rules/odds.h"
#include "rules/payoff.h"

namespace korvant::card {
namespace {

// The cast drops any fraction, so 7.0 gives "7" and not "7.000000". A rating of 0 is written as
// "0", not left empty.
std::string RatingCell(float rating) {
  return std::to_string(static_cast<int>(rating));
}

// scratched and entry are views: what they point at must outlive the cells.
struct RunCells {
  std::string place, payoff;
  std::string_view scratched;
  std::string odds;
  std::string_view entry;
};

// A horse row's place, payoff (on the winner's row only) and scratch mark.
RunCells RunCellsOf(const race::RaceRun& run, int row) {
  const int place = run.Place(row);
  RunCells cells;
  // Place 0 stands for no place and leaves the cell empty.
  if (place != 0) cells.place = std::to_string(place);
  // The store keeps payoffs by the rule; one from before it that breaks it
  // is refused by export before it reaches here, never written inexactly.
  if (const std::optional<double> payoff = run.Payoff(row))
    cells.payoff = rules::PayoffText(*payoff).value_or("");
  if (run.Scratched(row)) cells.scratched = "y";
  if (const std::optional<race::RecordedOdds>& odds = run.Odds(row))
    cells.odds = rules::OddsValueText(odds->value).value_or("");
  cells.entry = run.Entry(row);
  return cells;
}

constexpr size_t kMostCells = static_cast<size_t>(kColumnCount);

}  // namespace

// A value holding a quote is wrapped and its quotes doubled: 5" rail becomes "5"" rail". An empty
// value adds nothing.
void AppendCsvCell(std::string& text, std::string_view value) {
  const bool plain = std::none_of(value.begin(), value.end(), [](char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n';
  });
  if (plain) {
    text += value;
    return;
  }
  text += '"';
  for (char c : value) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

// The guard goes first, as it must judge the text itself and not an added opening quote; the
// guarded text may still need quoting.
void AppendTextCell(std::string& text, std::string_view value) {
  // A guarded text is rare: only it pays for the guarded copy.
  if (NeedsFormulaGuard(value)) return AppendCsvCell(text, GuardFormula(value));
  AppendCsvCell(text, value);
}

std::string CsvCell(std::string_view value) {
  std::string cell;
  AppendCsvCell(cell, value);
  return cell;
}

std::string TextCell(std::string_view text) {
  std::string cell;
  AppendTextCell(cell, text);
  return cell;
}

void WriteCsvLine(std::ostream& out, std::initializer_list<std::string_view> cells) {
  WriteCsvLine(out, std::span<const std::string_view>(cells.begin(), cells.size()));
}

// An empty cell keeps its comma: a, nothing and b give "a,,b".
void AppendCsvLine(std::string& text, std::span<const std::string_view> cells) {
  bool first = true;
  for (std::string_view cell : cells) {
    if (!first) text += ',';
    text += cell;
    first = false;
  }
  text += "\r\n";
}

void WriteCsvLine(std::ostream& out, std::span<const std::string_view> cells) {
  // One write a line: the stream's per-insertion work is most of a line's cost.
  thread_local std::string line;
  // The buffer outlives the call to reuse its memory; without this, every write would repeat the
  // thread's earlier lines.
  line.clear();
  AppendCsvLine(line, cells);
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void WriteCsvLine(std::ostream& out, std::span<const std::string> cells) {
  const std::vector<std::string_view> views(cells.begin(), cells.end());
  WriteCsvLine(out, std::span<const std::string_view>(views));
}

void WriteCardHeader(std::ostream& out, OptionalColumns columns) {
  out << RequiredHeader() << ',' << ColumnName(static_cast<int>(Column::kId));
  if (columns.runs) {
    for (Column column : {Column::kFinish, Column::kWinPayoff, Column::kScratched})
      out << ',' << ColumnName(static_cast<int>(column));
  }
  if (columns.betting) {
    for (Column column : {Column::kOdds, Column::kEntry})
      out << ',' << ColumnName(static_cast<int>(column));
  }
  out << "\r\n";
}

void WriteCardHeader(std::ostream& out, bool withRuns) {
  WriteCardHeader(out, OptionalColumns{withRuns, false});
}

void WriteCardRace(std::ostream& out, const race::RaceCard& card, std::int64_t id,
                   const race::RaceRun& run, OptionalColumns columns) {
  // The form's empty date becomes an empty cell, which ReadDate takes back as the same date.
  const std::string date = card.RaceDate == rules::kEmptyDate ? "" : CsvCell(card.RaceDate);
  const std::string track = TextCell(card.TrackName);
  const std::string raceNumber = TextCell(card.RaceNumber);
  const std::string idCell = std::to_string(id);
  const int count = static_cast<int>(card.HorseCount);
  for (int row = 1; row <= count; ++row) {
    const auto& r = card.Ratings[static_cast<std::size_t>(row)];
    // Factors count from 1 and this array from 0, hence f - 1 below.
    std::array<std::string, race::kFactorCount> ratings;
    for (int f = 1; f <= race::kFactorCount; ++f) ratings[f - 1] = RatingCell(r[f]);
    const std::string name = TextCell(card.HorseNames[row]);
    std::array<std::string_view, kMostCells> cells{date, track, raceNumber, name};
    size_t used = 4;
    for (const std::string& rating : ratings) cells[used++] = rating;
    cells[used++] = idCell;
    const RunCells runCells = RunCellsOf(run, row);
    if (columns.runs) {
      for (std::string_view cell : {std::string_view(runCells.place),
                                    std::string_view(runCells.payoff), runCells.scratched})
        cells[used++] = cell;
    }
    if (columns.betting) {
      cells[used++] = runCells.odds;
      cells[used++] = runCells.entry;
    }
    // Only the filled cells go out; the whole array would add trailing commas for columns the
    // header lacks.
    WriteCsvLine(out, std::span<const std::string_view>(cells.data(), used));
  }
}

void WriteCardRace(std::ostream& out, const race::RaceCard& card, std::int64_t id,
                   const race::RaceRun* run) {
  static const race::RaceRun kNoRun;
  // Betting stays off here, even when the run has odds.
  WriteCardRace(out, card, id, run != nullptr ? *run : kNoRun, OptionalColumns{run != nullptr});
}

}  // namespace korvant::card
