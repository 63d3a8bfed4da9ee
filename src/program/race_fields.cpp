#include "program/race_fields.h"

namespace korvant::race {
namespace {

// What a record says about one field; every other item is the same for all.
struct FieldShape {
  int row = kHeaderRow;
  int col = 0;
  std::string type = "S";
  std::string picture;
  int required = 0;
};

constexpr const char* kDatePicture = "99/99/99";
constexpr const char* kTwoDigits = "##";
constexpr int kTrackLength = 20;
constexpr int kNameLength = 17;

// A name's picture: the first letter upper-cased, anything after it.
std::string NamePicture(int length) {
  return "!" + std::string(static_cast<size_t>(length - 1), 'X');
}

FieldShape HeaderShape(int fieldNo) {
  switch (fieldNo) {
    case kDateField:
      return {kHeaderRow, 8, "D", kDatePicture, 0};
    case kTrackField:
      return {kHeaderRow, 30, "S", NamePicture(kTrackLength), 0};
    case kRaceNumberField:
      return {kHeaderRow, 60, "S", kTwoDigits, 0};
    default:  // the horse count, the one field that must hold a value
      return {kHeaderRow, 77, "I", kTwoDigits, -1};
  }
}

FieldShape ShapeOf(int fieldNo) {
  if (const auto horse = HorseOfNameField(fieldNo)) {
    return {kFirstHorseRow + *horse - 1, kNameCol, "S", NamePicture(kNameLength), 0};
  }
  if (const auto cell = RatingOfField(fieldNo)) {
    const int col = kRatingCols[static_cast<size_t>(cell->factor - 1)];
    return {kFirstHorseRow + cell->horse - 1, col, "I", kTwoDigits, 0};
  }
  return HeaderShape(fieldNo);
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

int NameField(int horse) {
  return kFirstNameField + horse - 1;
}

int RatingField(int horse, int factor) {
  return kFirstRatingField + (horse - 1) * kFactorCount + factor - 1;
}

std::optional<int> HorseOfNameField(int fieldNo) {
  if (fieldNo < kFirstNameField || fieldNo >= kFirstRatingField) return std::nullopt;
  return fieldNo - kFirstNameField + 1;
}

std::optional<RatingCell> RatingOfField(int fieldNo) {
  if (fieldNo < kFirstRatingField || fieldNo > kRaceFieldCount) return std::nullopt;
  const int offset = fieldNo - kFirstRatingField;
  return RatingCell{offset / kFactorCount + 1, offset % kFactorCount + 1};
}

std::string RaceFieldRecord(int fieldNo) {
  const FieldShape s = ShapeOf(fieldNo);
  return std::to_string(kFieldForeColor) + "," + std::to_string(kFieldBackColor) + "," +
         std::to_string(s.row) + "," + std::to_string(s.col) + "," + Quoted(s.type) + "," +
         Quoted(s.picture) + "," + std::to_string(s.picture.size()) + ",\"\",0,0," +
         std::to_string(s.required) + ",0,\"0\",\"0\",,\"\"";
}

forms::FieldDef RaceFieldDef(int fieldNo) {
  return forms::ParseFieldRecord(RaceFieldRecord(fieldNo));
}

forms::FieldTable RaceFieldTable() {
  forms::FieldTable table;
  for (int k = 1; k <= kRaceFieldCount; ++k) {
    table.AddRecord(kRaceFirstKey + k - 1, RaceFieldRecord(k));
  }
  table.SetFirstKey(kRaceForm, kRaceFirstKey);
  return table;
}

}  // namespace korvant::race
