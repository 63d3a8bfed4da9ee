#include "forms/field_table.h"

#include <array>
#include <charconv>
#include <vector>

namespace korvant::forms {
namespace {

struct Item {
  std::string text;
  bool quoted = false;
};

// Splits at commas outside double quotes; a quoted item loses its quotes.
std::vector<Item> SplitItems(std::string_view record) {
  std::vector<Item> items(1);
  bool inQuotes = false;
  for (char c : record) {
    if (c == '"') {
      inQuotes = !inQuotes;
      items.back().quoted = true;
    } else if (c == ',' && !inQuotes) {
      items.emplace_back();
    } else if (inQuotes || c != ' ') {
      items.back().text += c;
    }
  }
  return items;
}

int NumberItem(const std::vector<Item>& items, size_t n) {
  if (n >= items.size()) return 0;
  const std::string& t = items[n].text;
  int value = 0;
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

std::string TextItem(const std::vector<Item>& items, size_t n) {
  return n < items.size() ? items[n].text : std::string();
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Screen columns of the eight ratings of a horse row.
constexpr std::array<int, 8> kRatingCols{25, 33, 41, 48, 55, 62, 69, 76};

}  // namespace

FieldDef ParseFieldRecord(std::string_view record) {
  const std::vector<Item> items = SplitItems(record);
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

std::string RaceFieldRecord(int k) {
  int row = 4, col = 0, required = 0;
  std::string type = "S", picture;
  if (k == 1) {
    col = 8, type = "D", picture = "99/99/99";
  } else if (k == 2) {
    col = 30, picture = "!" + std::string(19, 'X');
  } else if (k == 3) {
    col = 60, picture = "##";
  } else if (k == 4) {
    col = 77, type = "I", picture = "##", required = -1;
  } else if (k <= 17) {
    row = 9 + (k - 5), col = 5, picture = "!" + std::string(16, 'X');
  } else {
    row = 8 + (k - 18) / 8 + 1, col = kRatingCols[static_cast<size_t>((k - 18) % 8)];
    type = "I", picture = "##";
  }
  return "15,1," + std::to_string(row) + "," + std::to_string(col) + "," + Quoted(type) + "," +
         Quoted(picture) + "," + std::to_string(picture.size()) + ",\"\",0,0," +
         std::to_string(required) + ",0,\"0\",\"0\",,\"\"";
}

FieldTable FieldTable::Standard() {
  FieldTable table;
  for (int k = 1; k <= kRaceFieldCount; ++k)
    table.AddRecord(kRaceFirstKey + k - 1, RaceFieldRecord(k));
  table.SetFirstKey(kRaceForm, kRaceFirstKey);
  return table;
}

std::optional<std::string> FieldTable::RecordFrom(int key) const {
  const auto at = records_.lower_bound(key);
  if (at == records_.end()) return std::nullopt;
  return at->second;
}

std::optional<FieldDef> FieldTable::Read(int formNo, int fieldNo) const {
  const auto first = firstKeys_.find(formNo);
  if (first == firstKeys_.end()) return std::nullopt;
  const auto record = RecordFrom(first->second + fieldNo - 1);
  if (!record) return std::nullopt;
  return ParseFieldRecord(*record);
}

}  // namespace korvant::forms
