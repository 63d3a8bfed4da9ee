#pragma once
// The checks on a whole field's text, apart from the screen, and the words
// the form shows for each verdict of the rules (rules/picture.h for a typed
// character, rules/date_check.h for a date). Pure.

#include <string>
#include <string_view>

#include "forms/field_def.h"
#include "rules/date_check.h"
#include "rules/picture.h"

namespace korvant::forms {

inline constexpr std::string_view kRequiredMessage = " Input of value to this field is required ";
inline constexpr std::string_view kBadMonthMessage =
    "Invalid MONTH in date entered. Please re-enter.";
inline constexpr std::string_view kBadDayMessage = "Invalid DAY in date entered.  Please re-enter.";

// The message line's words for a character a picture rule refused.
std::string_view CharMessage(rules::CharRule rule);
// The text "EDIT PICTURE TYPE x NOT FOUND" for an unknown picture character.
std::string UnknownPictureText(std::string_view pictureChar);
// The message for a wrong date, or empty when the date passes (also for a
// field that is not a date and for the empty date).
std::string_view DateMessage(std::string_view fieldType, std::string_view buffer,
                             std::string_view options);

// The text counts as no value: a number that reads as 0, the empty date, the
// empty text; a field of another type is never empty.
bool IsEmptyValue(const FieldDef& field, std::string_view buffer);

// The required-field message for an empty required field, else empty.
std::string_view RequiredMessage(const FieldDef& field, std::string_view buffer);

// The first message the engine's own checks give a field left with this text
// (a wrong date, then an empty required field), or empty when it passes.
std::string FieldCheckMessage(const FieldDef& field, std::string_view buffer);

}  // namespace korvant::forms
