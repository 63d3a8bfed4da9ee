/*
 * Works out, from a field number alone, where a race form field stands, which rule it follows and
 * how its text record reads, and converts between field numbers and horse or rating positions.
 * ShapeOf tries the name range first, then the rating range, and leaves the rest to the header.
 * RaceFieldRecord joins that shape with the field's rule, and RaceFieldTable files the records
 * under consecutive keys.
 */
#include "program/race_fields.h"

namespace korvant::race {
namespace {

// Where a field stands, and the rule it follows; every other item of a record
// is the same for all fields.
struct FieldShape {
  int row = kHeaderRow;
  int col = 0;
  rules::RaceField field = rules::RaceField::kDate;
};

FieldShape HeaderShape(int fieldNo) {
  switch (fieldNo) {
    case kDateField:
      return {kHeaderRow, 8, rules::RaceField::kDate};
    case kTrackField:
      return {kHeaderRow, 30, rules::RaceField::kTrack};
    case kRaceNumberField:
      return {kHeaderRow, 60, rules::RaceField::kRaceNumber};
    // Field 4 is meant, but a number outside 1 to 121, such as 0 or 122, ends here too, so callers
    // must pass a field that exists.
    default:
      return {kHeaderRow, 77, rules::RaceField::kHorseCount};
  }
}

FieldShape ShapeOf(int fieldNo) {
  if (const auto horse = HorseOfNameField(fieldNo)) {
    return {kFirstHorseRow + *horse - 1, kNameCol, rules::RaceField::kHorseName};
  }
  if (const auto cell = RatingOfField(fieldNo)) {
    // Factors count from 1 and the array from 0: factor 4 takes kRatingCols[3], column 48.
    const int col = kRatingCols[static_cast<size_t>(cell->factor - 1)];
    return {kFirstHorseRow + cell->horse - 1, col, rules::RaceField::kRating};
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
  // The inverse of RatingField. Field 29 has offset 11; 11 / 8 is 1 and the remainder is 3, so it
  // is horse 2, factor 4.
  const int offset = fieldNo - kFirstRatingField;
  return RatingCell{offset / kFactorCount + 1, offset % kFactorCount + 1};
}

rules::RaceField FieldKind(int fieldNo) {
  return ShapeOf(fieldNo).field;
}

std::string RaceFieldRecord(int fieldNo) {
  const FieldShape s = ShapeOf(fieldNo);
  const rules::FieldRule& rule = rules::RuleOf(s.field);
  return std::to_string(kFieldForeColor) + "," + std::to_string(kFieldBackColor) + "," +
         std::to_string(s.row) + "," + std::to_string(s.col) + "," + Quoted(rule.type) + "," +
         Quoted(rule.picture) + "," + std::to_string(rule.length) + ",\"\",0,0," +
         (rule.required ? "-1" : "0") + ",0,\"0\",\"0\",,\"\"";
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
