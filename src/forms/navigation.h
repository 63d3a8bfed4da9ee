#pragma once
// Which field a movement key chooses, from the fields' screen positions.
// Each returns the chosen field, or nullopt when no field qualifies (the
// current field then stays). Slots whose row is 255 are never chosen; of two
// fields rated alike the lower field number wins.

#include <optional>

#include "forms/field_def.h"

namespace korvant::forms {

// The next field in reading order (row by row, each row left to right).
std::optional<int> NextFieldOf(const FieldGeometry& g, int fieldCount, int curField);
// The previous field in reading order.
std::optional<int> PrevFieldOf(const FieldGeometry& g, int fieldCount, int curField);
// A field on the nearest lower row, chosen by the cursor column when the
// editor left the field (leavePos is the position inside the field, from 1).
std::optional<int> FieldBelowOf(const FieldGeometry& g, int fieldCount, int curField, int leavePos);
// A field on the nearest upper row, chosen by the cursor column and the
// current field's last column.
std::optional<int> FieldAboveOf(const FieldGeometry& g, int fieldCount, int curField, int leavePos);

}  // namespace korvant::forms
