#pragma once
// A line of CSV text that needs no parser: it holds no quote and no CR but
// one just before its LF, so its fields are the bytes between its commas.
// Most lines of a card are such lines.

#include <cstddef>
#include <string_view>
#include <vector>

namespace korvant::card {

struct PlainLine {
  std::size_t length = 0;      // with its line end; 0 when the line is no plain line
  std::string_view content;    // without its line end
  std::size_t fieldCount = 0;  // every field of the line, kept or not
};

// The plain line at the start of bytes, when bytes hold it whole up to its LF.
// Its first `keep` fields go into fields (cleared first), as views into bytes.
// The empty line has no field, as a parser reports a blank line.
PlainLine SplitPlainLine(std::string_view bytes, std::size_t keep,
                         std::vector<std::string_view>& fields);

}  // namespace korvant::card
