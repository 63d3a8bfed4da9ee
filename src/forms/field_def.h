#pragma once
// A field's definition as read from the field table, and the screen geometry
// the form driver records for every field of the running form.

#include <array>
#include <string>

namespace korvant::forms {

// Field numbers run from 1; the geometry arrays have room for 0 to 128.
inline constexpr int kMaxFields = 128;
// A geometry row of this value marks a field that is no cursor stop.
inline constexpr int kNoStop = 255;

// The 16 items of one field record, in record order, plus the derived Hidden.
// Flags hold -1 for true and 0 for false, as the table writes them.
struct FieldDef {
  int ForeColor = 0;
  int BackColor = 0;
  int Row = 1;
  int Col = 1;
  std::string FieldType;
  std::string Picture;
  int Length = 0;
  std::string Options;
  int DisplayOnly = 0;
  int ForceDisplayOnly = 0;
  int Required = 0;
  int Spare1 = 0;
  std::string Spare2;
  std::string Spare3;
  std::string Spare4;
  std::string Spare5;
  int Hidden = 0;  // -1 when Options contain "@H"
  friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

struct FieldGeometry {
  std::array<int, kMaxFields + 1> FieldRow{};
  std::array<int, kMaxFields + 1> FieldCol{};
  std::array<int, kMaxFields + 1> FieldLen{};
};

}  // namespace korvant::forms
