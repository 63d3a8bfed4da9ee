#include "card/card_writer.h"

#include <algorithm>
#include <array>

#include "card/card_columns.h"
#include "card/formula_guard.h"
#include "card/run_rules.h"
#include "rules/date_check.h"
#include "rules/payoff.h"

namespace korvant::card {
namespace {

std::string RatingCell(float rating) {
  return std::to_string(static_cast<int>(rating));
}

struct RunCells {
  std::string place, payoff;
  std::string_view scratched;
};

// A horse row's place, payoff (on the winner's row only) and scratch mark.
RunCells RunCellsOf(const race::RaceRun& run, int row) {
  const int place = run.Place(row);
  RunCells cells;
  if (place != 0) cells.place = std::to_string(place);
  // The store keeps payoffs by the rule; one from before it that breaks it
  // is refused by export before it reaches here, never written inexactly.
  if (const std::optional<double> payoff = run.Payoff(row))
    cells.payoff = rules::PayoffText(*payoff).value_or("");
  if (run.Scratched(row)) cells.scratched = "y";
  return cells;
}

}  // namespace

std::string CsvCell(std::string_view value) {
  const bool plain = std::none_of(value.begin(), value.end(), [](char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n';
  });
  if (plain) return std::string(value);
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string TextCell(std::string_view text) {
  return CsvCell(GuardFormula(text));
}

namespace {

template <class Cells>
void WriteCells(std::ostream& out, const Cells& cells) {
  // One write a line: the stream's per-insertion work is most of a line's cost.
  thread_local std::string line;
  line.clear();
  bool first = true;
  for (std::string_view cell : cells) {
    if (!first) line += ',';
    line += cell;
    first = false;
  }
  line += "\r\n";
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace

void WriteCsvLine(std::ostream& out, std::initializer_list<std::string_view> cells) {
  WriteCells(out, cells);
}

void WriteCsvLine(std::ostream& out, std::span<const std::string> cells) {
  WriteCells(out, cells);
}

void WriteCardHeader(std::ostream& out, bool withRuns) {
  out << RequiredHeader() << ',' << ColumnName(static_cast<int>(Column::kId));
  if (withRuns) {
    for (Column column : {Column::kFinish, Column::kWinPayoff, Column::kScratched})
      out << ',' << ColumnName(static_cast<int>(column));
  }
  out << "\r\n";
}

void WriteCardRace(std::ostream& out, const race::RaceCard& card, std::int64_t id,
                   const race::RaceRun* run) {
  const std::string date = card.RaceDate == rules::kEmptyDate ? "" : CsvCell(card.RaceDate);
  const std::string track = TextCell(card.TrackName);
  const std::string raceNumber = TextCell(card.RaceNumber);
  const std::string idCell = std::to_string(id);
  const int count = static_cast<int>(card.HorseCount);
  for (int row = 1; row <= count; ++row) {
    const auto& r = card.Ratings[static_cast<std::size_t>(row)];
    std::array<std::string, race::kFactorCount> ratings;
    for (int f = 1; f <= race::kFactorCount; ++f) ratings[f - 1] = RatingCell(r[f]);
    const std::string name = TextCell(card.HorseNames[row]);
    if (run == nullptr) {
      WriteCsvLine(out, {date, track, raceNumber, name, ratings[0], ratings[1], ratings[2],
                         ratings[3], ratings[4], ratings[5], ratings[6], ratings[7], idCell});
      continue;
    }
    const RunCells cells = RunCellsOf(*run, row);
    WriteCsvLine(out, {date, track, raceNumber, name, ratings[0], ratings[1], ratings[2],
                       ratings[3], ratings[4], ratings[5], ratings[6], ratings[7], idCell,
                       cells.place, cells.payoff, cells.scratched});
  }
}

}  // namespace korvant::card
