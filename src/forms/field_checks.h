#pragma once
// The checks on a whole field's text, apart from the screen. Pure; the engine
// shows what they find, and other readers of a field's value use the same
// rules. The per-character check is CheckChar (picture.h), the date check
// DateMessage (date_check.h).

#include <string>
#include <string_view>

#include "forms/field_def.h"

namespace korvant::forms {

inline constexpr std::string_view kRequiredMessage = " Input of value to this field is required ";

// The text counts as no value: a number that reads as 0, the empty date, the
// empty text; a field of another type is never empty.
bool IsEmptyValue(const FieldDef& field, std::string_view buffer);

// The required-field message for an empty required field, else empty.
std::string_view RequiredMessage(const FieldDef& field, std::string_view buffer);

// The first message the engine's own checks give a field left with this text
// (a wrong date, then an empty required field), or empty when it passes.
std::string FieldCheckMessage(const FieldDef& field, std::string_view buffer);

}  // namespace korvant::forms
