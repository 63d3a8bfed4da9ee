#pragma once
// Formatting values by print-using pictures: "#" positions for a number, with
// an optional point and decimal positions ("###.#", "##"), "&" for a whole
// text; every other picture character is written as it stands.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace korvant::race {

using UsingValue = std::variant<float, std::string_view>;

// A number right-aligned in intPositions before the point (a minus sign takes
// one of them), then the point and `decimals` digits when decimals > 0. The
// digits rounded are the value's decimal text (NumberToText, seven significant
// digits), half up: 12.45 gives "12.5". A value too wide for its positions is
// written whole after a "%" ("%123" for "##"), as a print-using picture does.
std::string FormatNumberField(float value, int intPositions, int decimals);

// Fills the picture's fields in order with the values. Output ends at the
// first field left without a value; values beyond the last field are unused.
// A number given to "&" is written as NumberToText writes it, a text given to
// a number field is written whole.
std::string PrintUsing(std::string_view picture, std::initializer_list<UsingValue> values);

}  // namespace korvant::race
