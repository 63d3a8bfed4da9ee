#include "card/csv_records.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "card/plain_line.h"

namespace korvant::card {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
// libcsv grows a field's buffer in steps of its block size (128 bytes); a
// little room above the limit lets a field just over it end and be named.
constexpr std::size_t kParserBufferLimit = kMaxFieldBytes + 512;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr const char* kNoClosingQuote =
    "the quoted field has no closing quote, and a quoted field ends with \"";
constexpr const char* kStrayQuote =
    "a quote inside an unquoted field or text after a closing quote, and a quote inside a "
    "field is written twice within a quoted field";
constexpr const char* kTooLong = "a field longer than 64 KiB, and a field holds at most 64 KiB";
constexpr const char* kBareCr = "a line ends in CR alone, and lines end in LF or CR LF";
constexpr const char* kTooManyFields =
    "a row of more than 1024 fields, and a row has at most 1024 fields";
constexpr const char* kRowTooLong = "a row longer than 1 MiB, and a row holds at most 1 MiB";

// A field that outgrows the limit makes libcsv stop with an out-of-memory
// error instead of holding an unbounded field.
void* LimitedRealloc(void* buffer, std::size_t size) {
  return size > kParserBufferLimit ? nullptr : std::realloc(buffer, size);
}

// Every blank is part of a field's value (RFC 4180); libcsv would trim them.
int NoSpaces(unsigned char) {
  return 0;
}

// The bounds of a field, however it was read: the problem of a field of size
// bytes after `fields` fields of `bytes` bytes, or null when it fits.
const char* FieldProblem(std::size_t fields, std::size_t bytes, std::size_t size) {
  if (size > kMaxFieldBytes) return kTooLong;
  if (fields == kMaxRecordFields) return kTooManyFields;
  if (bytes + size > kMaxRecordBytes) return kRowTooLong;
  return nullptr;
}

class Parser {
 public:
  Parser() {
    if (csv_init(&parser_, CSV_STRICT | CSV_REPALL_NL | CSV_STRICT_FINI) != 0)
      throw std::bad_alloc();
    csv_set_space_func(&parser_, NoSpaces);
    csv_set_realloc_func(&parser_, LimitedRealloc);
  }
  ~Parser() { csv_free(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_{};
};

// Most records hold no line break: memchr skips them at once.
LineNumber LineBreaks(std::string_view text) {
  LineNumber count = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    ++count;
  return count;
}

class RecordReader {
 public:
  RecordReader(const RecordVisitor& visit, RecordSplit split) : visit_(visit), split_(split) {}

  std::optional<CsvStop> Read(ByteSource& source) {
    std::array<char, kBlockBytes> block{};
    bool first = true;
    while (!stop_) {
      std::size_t got = source.Read(block.data(), block.size());
      if (first) got = ReadWholeMark(source, block, got);
      if (got == 0) break;
      std::string_view bytes(block.data(), got);
      if (first && bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
      first = false;
      FeedBlock(bytes);
    }
    if (!stop_) Finish();
    return std::move(stop_);
  }

 private:
  // A pipe may hand out the byte-order mark in pieces: the first block is
  // read on while it holds only a beginning of the mark.
  static std::size_t ReadWholeMark(ByteSource& source, std::array<char, kBlockBytes>& block,
                                   std::size_t got) {
    while (got > 0 && got < kByteOrderMark.size() &&
           kByteOrderMark.starts_with(std::string_view(block.data(), got))) {
      const std::size_t more = source.Read(block.data() + got, block.size() - got);
      if (more == 0) break;
      got += more;
    }
    return got;
  }

  // Plain lines are split here as long as the parser stands between two
  // records; any other line, and a line the block does not hold whole, goes
  // to the parser a line at a time until it again ends a record at an LF.
  void FeedBlock(std::string_view bytes) {
    if (split_ == RecordSplit::kParserAlone) return Parse(bytes);
    while (!bytes.empty() && !stop_) {
      if (betweenRecords_) {
        bytes.remove_prefix(TakePlainLines(bytes));
        if (bytes.empty() || stop_) return;
      }
      const std::size_t lf = bytes.find('\n');
      const std::size_t size = lf == std::string_view::npos ? bytes.size() : lf + 1;
      const LineNumber endsBefore = lfRecordEnds_;
      Parse(bytes.substr(0, size));
      // The piece holds one LF at most, at its end: a record ended there.
      betweenRecords_ = lfRecordEnds_ != endsBefore;
      bytes.remove_prefix(size);
    }
  }

  // Lines are counted by what libcsv reports: every LF outside quotes ends a
  // (perhaps empty) record, and the LFs inside quotes are in the fields.
  void Parse(std::string_view bytes) {
    const std::size_t used =
        csv_parse(parser_.get(), bytes.data(), bytes.size(), OnField, OnRecordEnd, this);
    if (used < bytes.size() && !stop_) StopOnParserError();
  }

  // The plain lines at the start of bytes, each taken as the parser would
  // take it: its fields one by one, then its record's end. Returns the bytes
  // taken.
  std::size_t TakePlainLines(std::string_view bytes) {
    std::size_t taken = 0;
    while (!stop_) {
      const PlainLine line = SplitPlainLine(bytes.substr(taken), kMaxRecordFields + 1, fields_);
      if (line.length == 0) break;
      TakePlainRecord(line);
      taken += line.length;
    }
    return taken;
  }

  void TakePlainRecord(const PlainLine& line) {
    // A line no longer than a field breaks no bound: only a longer one is
    // checked field by field.
    if (line.content.size() > kMaxFieldBytes || line.fieldCount > kMaxRecordFields) {
      std::size_t bytes = 0;
      for (std::size_t k = 0; k < fields_.size(); ++k) {
        if (const char* problem = FieldProblem(k, bytes, fields_[k].size())) {
          stop_ = CsvStop{line_, static_cast<int>(k), problem};
          return;
        }
        bytes += fields_[k].size();
      }
    }
    // Commas alone, or nothing: a blank line.
    const bool blank = line.fieldCount == 0 || line.content.size() + 1 == line.fieldCount;
    if (!blank) visit_(line_, fields_, line.content);
    ++line_;
  }

  void Finish() {
    if (csv_fini(parser_.get(), OnField, OnRecordEnd, this) != 0 && !stop_) {
      Stop(kNoClosingQuote);
    }
    if (pendingCr_ && !stop_) Stop(kBareCr, false);
  }

  void StopOnParserError() {
    const int error = csv_error(parser_.get());
    Stop(error == CSV_EPARSE ? kStrayQuote : kTooLong);
  }

  // A record starts on the line of its first byte: before its first field
  // is complete, that is the line being read.
  LineNumber RecordLine() const { return spans_.empty() ? line_ : recordLine_; }

  void Stop(const char* problem, bool inField = true) {
    stop_ = CsvStop{RecordLine(), inField ? static_cast<int>(spans_.size()) : -1, problem};
  }

  static void OnField(void* data, std::size_t size, void* self) {
    static_cast<RecordReader*>(self)->AddField(static_cast<const char*>(data), size);
  }
  static void OnRecordEnd(int terminator, void* self) {
    static_cast<RecordReader*>(self)->EndRecord(terminator);
  }

  void AddField(const char* data, std::size_t size) {
    if (stop_) return;
    if (pendingCr_) return Stop(kBareCr, false);
    if (const char* problem = FieldProblem(spans_.size(), text_.size(), size)) return Stop(problem);
    if (spans_.empty()) recordLine_ = line_;
    spans_.emplace_back(text_.size(), size);
    text_.append(data == nullptr ? "" : data, size);
  }

  void EndRecord(int terminator) {
    if (terminator == '\n') ++lfRecordEnds_;
    if (stop_) return;
    if (pendingCr_ && terminator != '\n') return Stop(kBareCr, false);
    pendingCr_ = terminator == '\r';
    const LineNumber recordLine = RecordLine();
    // The record's own line breaks stand inside its quoted fields.
    line_ += LineBreaks(text_);
    if (terminator == '\n') ++line_;
    if (text_.empty()) {  // a blank line, or empty fields only
      spans_.clear();
      return;
    }
    fields_.resize(spans_.size());
    for (std::size_t k = 0; k < spans_.size(); ++k)
      fields_[k] = std::string_view(text_.data() + spans_[k].first, spans_[k].second);
    visit_(recordLine, fields_, text_);
    spans_.clear();
    text_.clear();
  }

  const RecordVisitor& visit_;
  const RecordSplit split_;
  Parser parser_;
  std::string text_;  // the current record's fields, one after the other
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::string_view> fields_;
  std::optional<CsvStop> stop_;
  LineNumber line_ = 1;          // the line being read
  LineNumber recordLine_ = 1;    // where the current record started, once it has a field
  bool pendingCr_ = false;       // a CR ended a record; an LF must follow
  bool betweenRecords_ = true;   // the parser holds no part of a record
  LineNumber lfRecordEnds_ = 0;  // the records the parser saw end at an LF
};

}  // namespace

std::optional<CsvStop> ReadRecords(ByteSource& source, const RecordVisitor& visit,
                                   RecordSplit split) {
  return RecordReader(visit, split).Read(source);
}

}  // namespace korvant::card
