#pragma once
// The race form's fields as rules: each field's type, picture and length, the
// race's limits, and the verdicts on a value against them. Every room that
// reads or writes a race (the form, the store's check, the cards, the
// commands) asks these; the screen layout of the fields is the race program's.
// Pure.

#include <string>
#include <string_view>

#include "rules/picture.h"

namespace korvant::rules {

// The race's limits, each defined here and nowhere else.
inline constexpr int kFormHorses = 13;       // horse rows 1 to 13 are on the form
inline constexpr int kFactorCount = 8;       // factors 1 to 8 are rated
inline constexpr int kTrackLength = 20;      // characters of the track's name
inline constexpr int kNameLength = 17;       // characters of a horse's name
inline constexpr int kRaceNumberLength = 2;  // characters of the race number
inline constexpr int kNumberLength = 2;      // positions of the horse count and a rating

// A whole number in kNumberLength positions: all digits, or a minus sign and
// one digit fewer.
constexpr int PowerOfTen(int exponent) {
  return exponent <= 0 ? 1 : 10 * PowerOfTen(exponent - 1);
}
inline constexpr int kHighestRating = PowerOfTen(kNumberLength) - 1;
inline constexpr int kLowestRating = -(PowerOfTen(kNumberLength - 1) - 1);

// The kinds of field the race form has.
enum class RaceField { kDate, kTrack, kRaceNumber, kHorseCount, kHorseName, kRating };

// A field's rule as the field table writes it.
struct FieldRule {
  std::string type;     // "D", "S" or "I"
  std::string picture;  // as long as the field
  int length = 0;
  bool required = false;
};
const FieldRule& RuleOf(RaceField field);

// Which rule a text breaks; kFits when it breaks none.
enum class TextRule {
  kFits,
  kTooLong,           // more characters than the field has positions
  kNotFullLength,     // a date holds all its positions
  kNotPrintable,      // a character outside codes 32 to 126
  kRefusedByPicture,  // the picture's rule at that position refuses it
  kNotTheLiteral,     // a literal position ("/" of the date) holds another character
};

struct TextVerdict {
  TextRule rule = TextRule::kFits;
  int position = 0;  // 1-based position of the character at fault, 0 for the whole text
  CharRule charRule = CharRule::kNone;  // with kRefusedByPicture
  std::string value;                    // the text as the form keeps it, when it fits
  bool Fits() const { return rule == TextRule::kFits; }
};

// A text typed into a text field (track, race number, horse name): every
// character through its position's picture check (which may upper-case it),
// trailing blanks dropped as the editor drops them.
TextVerdict TypeText(RaceField field, std::string_view typed);

// Whether the form can hold this text in the field, as the race record keeps
// it after the editor: each character one its position takes, or a blank the
// editor left at an input position; a date with all its positions. The held
// text is the value, so the verdict's value is left empty (checking a store
// of many races makes no copies).
TextVerdict CheckHeldText(RaceField field, std::string_view held);

// Which rule a number breaks in the horse count or a rating field.
enum class NumberRule { kFits, kNotWhole, kOutOfRange };
NumberRule CheckNumber(float value);

// A horse count the race's own check takes: from 1 to kFormHorses (0 is the
// required-field check's business).
bool IsHorseCount(float count);

}  // namespace korvant::rules
