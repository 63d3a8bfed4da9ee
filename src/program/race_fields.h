#pragma once
// The race form's layout: which field number holds which part of the race,
// where each field stands on the entry screen, and the form's field records
// written from that layout. The form engine, the bindings, the benchmark's
// key script and the fuzz checks all take the layout from here.

#include <array>
#include <optional>
#include <string>

#include "forms/field_def.h"
#include "forms/field_table.h"
#include "race/race_card.h"
#include "rules/race_rules.h"

namespace korvant::race {

inline constexpr int kRaceForm = 2;
// The race form's field k is the record keyed kRaceFirstKey + (k - 1).
inline constexpr int kRaceFirstKey = 3554;

// Field numbers of the race form: the header, then one name per horse, then
// the ratings horse by horse, eight factors each.
inline constexpr int kDateField = 1;
inline constexpr int kTrackField = 2;
inline constexpr int kRaceNumberField = 3;
inline constexpr int kHorseCountField = 4;
inline constexpr int kFirstNameField = 5;
inline constexpr int kFirstRatingField = kFirstNameField + kFormHorses;
inline constexpr int kRaceFieldCount = kFirstRatingField + kFormHorses * kFactorCount - 1;

// Where the fields stand on the entry screen.
inline constexpr int kHeaderRow = 4;
inline constexpr int kFirstHorseRow = 9;  // horse h stands on row 8 + h
inline constexpr int kNameCol = 5;
inline constexpr auto kRatingCols = std::to_array({25, 33, 41, 48, 55, 62, 69, 76});
static_assert(kRatingCols.size() == kFactorCount);

// Every field is bright white on blue.
inline constexpr int kFieldForeColor = 15;
inline constexpr int kFieldBackColor = 1;

struct RatingCell {
  int horse;   // 1 to 13
  int factor;  // 1 to 8
};

// The field of horse h's name, and of horse h's rating for factor f.
int NameField(int horse);
int RatingField(int horse, int factor);
// The horse whose name field k is, or nullopt for any other field.
std::optional<int> HorseOfNameField(int fieldNo);
// The rating that field k holds, or nullopt for any other field.
std::optional<RatingCell> RatingOfField(int fieldNo);

// The kind of field k (1 to 121): which of the race's field rules it follows.
rules::RaceField FieldKind(int fieldNo);

// The text record of field k (1 to 121): its place by the layout, its type,
// picture, length and required flag by its rule.
std::string RaceFieldRecord(int fieldNo);
// Field k's definition, read back from its record as the engine reads it.
forms::FieldDef RaceFieldDef(int fieldNo);

// The field table the form engine runs the race form from: the 121 records,
// keys 3554 to 3674.
forms::FieldTable RaceFieldTable();

}  // namespace korvant::race
