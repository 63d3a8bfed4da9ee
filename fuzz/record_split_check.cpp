/*
 * Reads the same text twice through the card reader, once with plain lines split directly and once
 * with the parser alone, and describes the first place where the results differ. Each reading is
 * collected whole into owned records and an optional stop before anything is compared.
 */
#include "record_split_check.h"

#include <optional>
#include <vector>

#include "card/byte_source.h"
#include "card/cell_text.h"
#include "card/csv_records.h"

namespace korvant::fuzz {
namespace {

using card::CsvStop;
using card::LineNumber;
using card::RecordSplit;

// Equality covers the line number and the plain-text flag too, so equal fields reported on
// different lines still count as a difference.
struct Record {
  LineNumber line = 0;
  std::vector<std::string> fields;
  bool plainAscii = false;  // of all the fields as handed on together
  bool operator==(const Record&) const = default;
};

struct Reading {
  std::vector<Record> records;
  std::optional<CsvStop> stop;
};

Reading Read(std::string_view text, std::size_t piece, RecordSplit split) {
  Reading reading;
  card::TextSource source(text, piece);
  reading.stop = card::ReadRecords(
      source,
      [&reading](LineNumber line, const std::vector<std::string_view>& fields,
                 std::string_view all) {
        // The fields arrive as views and are copied into strings, so the records do not depend on
        // the source, which ends with Read.
        reading.records.push_back({line, {fields.begin(), fields.end()}, card::IsPlainAscii(all)});
      },
      split);
  return reading;
}

std::string Shown(const Record& record) {
  std::string shown =
      "line " + std::to_string(record.line) + (record.plainAscii ? "" : " (not plain)");
  for (const std::string& field : record.fields) shown += " " + card::ShownCell(field);
  return shown;
}

std::string Shown(const std::optional<CsvStop>& stop) {
  if (!stop) return "read to the end";
  return "stopped at line " + std::to_string(stop->line) + ", field " +
         std::to_string(stop->fieldIndex) + ": " + stop->problem;
}

}  // namespace

// Both readings use the same piece size, so a difference comes from the way of splitting and not
// from where the pieces end.
std::string SplitDifference(std::string_view text, std::size_t piece) {
  const Reading split = Read(text, piece, RecordSplit::kPlainLinesDirect);
  const Reading parser = Read(text, piece, RecordSplit::kParserAlone);
  const std::string where = " (pieces of " + std::to_string(piece) + " bytes)";
  // Runs to the longer list. The two size tests must precede the comparison, which indexes both:
  // with 3 records split and 2 parsed, k = 2 reports record 3 as none the parser's.
  for (std::size_t k = 0; k < split.records.size() || k < parser.records.size(); ++k) {
    const std::string record = "record " + std::to_string(k + 1);
    if (k == split.records.size())
      return record + ": none split, the parser's " + Shown(parser.records[k]) + where;
    if (k == parser.records.size())
      return record + ": split " + Shown(split.records[k]) + ", none the parser's" + where;
    if (split.records[k] != parser.records[k]) {
      return record + ": split " + Shown(split.records[k]) + ", the parser's " +
             Shown(parser.records[k]) + where;
    }
  }
  // Compared last, so a differing record is named in preference to the stop. One reading stopping
  // while the other reaches the end also counts as a difference.
  if (split.stop != parser.stop)
    return "split " + Shown(split.stop) + ", the parser " + Shown(parser.stop) + where;
  return {};
}

}  // namespace korvant::fuzz
