#pragma once
// The records of a CSV text (RFC 4180), read a block at a time, each with the
// line on which it starts. Blank lines are no records, nor are records of
// empty fields only (a spreadsheet writes them for blank lines). Quoted fields
// may hold commas, quotes and line breaks; lines end in LF or CR LF; a UTF-8
// byte-order mark at the start is dropped. A record is bounded in fields and
// bytes, so that reading holds little memory whatever the text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/byte_source.h"

namespace korvant::card {

inline constexpr std::size_t kMaxFieldBytes = 64 * 1024;
inline constexpr std::size_t kMaxRecordBytes = 1024 * 1024;
inline constexpr std::size_t kMaxRecordFields = 1024;

// Lines are counted in 64 bits: a text may have more than 2^31 of them.
using LineNumber = std::int64_t;

// What stopped the reading of a text before its end: the record's first line,
// the field being read (0-based; -1 for none) and "what is wrong, and what is allowed".
struct CsvStop {
  LineNumber line = 0;
  int fieldIndex = 0;
  std::string problem;
  bool operator==(const CsvStop&) const = default;
};

// The fields, and allFields, are valid during the call only. allFields holds
// the bytes of every field in order, with at most a comma between two: what
// holds for each of its bytes holds for every field's.
using RecordVisitor = std::function<void(
    LineNumber line, const std::vector<std::string_view>& fields, std::string_view allFields)>;

// How records are found. Lines without quotes are split at their commas
// directly and the rest go through the CSV parser; the parser alone reads
// the same records with the same stops, and is the measure the split is
// checked against.
enum class RecordSplit { kPlainLinesDirect, kParserAlone };

// Hands every record to visit in order. Returns the problem that ended the
// reading early, or nullopt when the text was read to its end. Throws
// ReadError from the source.
std::optional<CsvStop> ReadRecords(ByteSource& source, const RecordVisitor& visit,
                                   RecordSplit split = RecordSplit::kPlainLinesDirect);

}  // namespace korvant::card
