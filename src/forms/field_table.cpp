/*
 * Turns the table's text records into FieldDef values. Read looks up the form's first key, lets
 * RecordFrom find the record for the wanted field and has ParseFieldRecord split it and take the
 * items by their place. Missing or unreadable items become 0 or empty text and are not reported;
 * only an unknown form or a key past the last record gives nullopt.
 */
#include "forms/field_table.h"

#include <charconv>
#include <vector>

namespace korvant::forms {
namespace {

// Splits at commas outside double quotes; a quoted item loses its quotes and
// keeps its blanks, blanks outside quotes are dropped.
std::vector<std::string> SplitItems(std::string_view record) {
  // Starts with one item, so a record with n separating commas gives n + 1 items: 7, 1,"A, B"
  // gives 7, 1 and A, B.
  std::vector<std::string> items(1);
  bool inQuotes = false;
  for (char c : record) {
    if (c == '"') {
      inQuotes = !inQuotes;
    } else if (c == ',' && !inQuotes) {
      items.emplace_back();
    } else if (inQuotes || c != ' ') {
      items.back() += c;
    }
  }
  return items;
}

int NumberItem(const std::vector<std::string>& items, size_t n) {
  if (n >= items.size()) return 0;
  const std::string& t = items[n];
  int value = 0;
  // On failure from_chars leaves value at 0, so empty, non-numeric and out-of-range items read as
  // 0, while "12x" reads as 12.
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

std::string TextItem(const std::vector<std::string>& items, size_t n) {
  return n < items.size() ? items[n] : std::string();
}

}  // namespace

FieldDef ParseFieldRecord(std::string_view record) {
  const std::vector<std::string> items = SplitItems(record);
  FieldDef d;
  d.ForeColor = NumberItem(items, 0);
  d.BackColor = NumberItem(items, 1);
  d.Row = NumberItem(items, 2);
  d.Col = NumberItem(items, 3);
  d.FieldType = TextItem(items, 4);
  d.Picture = TextItem(items, 5);
  d.Length = NumberItem(items, 6);
  d.Options = TextItem(items, 7);
  d.DisplayOnly = NumberItem(items, 8);
  d.ForceDisplayOnly = NumberItem(items, 9);
  d.Required = NumberItem(items, 10);
  d.Spare1 = NumberItem(items, 11);
  d.Spare2 = TextItem(items, 12);
  d.Spare3 = TextItem(items, 13);
  d.Spare4 = TextItem(items, 14);
  d.Spare5 = TextItem(items, 15);
  return d;
}

std::optional<std::string> FieldTable::RecordFrom(int key) const {
  // Keys may have gaps: with records at 100 and 102, asking for 101 finds 102.
  const auto at = records_.lower_bound(key);
  if (at == records_.end()) return std::nullopt;
  return at->second;
}

std::optional<FieldDef> FieldTable::Read(int formNo, int fieldNo) const {
  const auto first = firstKeys_.find(formNo);
  if (first == firstKeys_.end()) return std::nullopt;
  // Field 1 sits at the first key itself, hence the - 1.
  const auto record = RecordFrom(first->second + fieldNo - 1);
  if (!record) return std::nullopt;
  return ParseFieldRecord(*record);
}

}  // namespace korvant::forms
