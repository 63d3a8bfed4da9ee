#pragma once
// The columns of a card and where a header puts them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvant::card {

enum class Column {
  kDate,
  kTrack,
  kRace,
  kHorse,
  kFirstRating,  // eight rating columns, in the form's factor order
  kLastRating = kFirstRating + 7,
  kId,
  kFinish,  // how the race was run: optional, like the ID
  kWinPayoff,
  kScratched,
  kOdds,  // the betting: final odds and the entry mark, optional too
  kEntry,
  kCount
};
inline constexpr int kColumnCount = static_cast<int>(Column::kCount);
inline constexpr int kRequiredColumns = static_cast<int>(Column::kId);

// The column names, in the order an export writes them.
std::string_view ColumnName(int column);
// "date,track,...,age": the header of the columns every card has.
std::string RequiredHeader();

// Which field of a row holds each column; extra columns are ignored.
struct ColumnMap {
  std::array<std::optional<int>, kColumnCount> field{};
  std::vector<std::string> names;  // every header field, for messages
};

// The map of a header row (names in any case, any order), or the problem with
// it ("what is wrong, and what is allowed").
std::optional<ColumnMap> MapHeader(const std::vector<std::string_view>& header,
                                   std::string& problem);

}  // namespace korvant::card
