#include "card/card_writer.h"

#include <algorithm>
#include <array>

#include "card/card_columns.h"
#include "card/formula_guard.h"
#include "forms/date_check.h"

namespace korvant::card {
namespace {

std::string RatingCell(float rating) {
  return std::to_string(static_cast<int>(rating));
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

void WriteCsvLine(std::ostream& out, std::initializer_list<std::string_view> cells) {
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

void WriteCardHeader(std::ostream& out) {
  out << RequiredHeader() << ',' << ColumnName(static_cast<int>(Column::kId)) << "\r\n";
}

void WriteCardRace(std::ostream& out, const race::RaceCard& card, std::int64_t id) {
  const std::string date = card.RaceDate == forms::kEmptyDate ? "" : CsvCell(card.RaceDate);
  const std::string track = TextCell(card.TrackName);
  const std::string raceNumber = TextCell(card.RaceNumber);
  const std::string idCell = std::to_string(id);
  const int count = static_cast<int>(card.HorseCount);
  for (int row = 1; row <= count; ++row) {
    const auto& r = card.Ratings[static_cast<std::size_t>(row)];
    std::array<std::string, race::kFactorCount> ratings;
    for (int f = 1; f <= race::kFactorCount; ++f) ratings[f - 1] = RatingCell(r[f]);
    WriteCsvLine(out,
                 {date, track, raceNumber, TextCell(card.HorseNames[row]), ratings[0], ratings[1],
                  ratings[2], ratings[3], ratings[4], ratings[5], ratings[6], ratings[7], idCell});
  }
}

}  // namespace korvant::card
