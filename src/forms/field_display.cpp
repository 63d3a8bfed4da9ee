// FormatField and DisplayField: the current field's buffer in its displayed
// shape, painted at the field's place.
#include "forms/form_engine.h"
#include "rules/picture.h"

namespace korvant::forms {

void FormEngine::FormatField() {
  editBuffer_ =
      rules::FormatBuffer(std::move(editBuffer_), field_.FieldType, field_.Picture, field_.Length);
  DisplayField();
}

void FormEngine::DisplayField() {
  if (field_.Hidden != 0) return;
  SetColors(field_.ForeColor, field_.BackColor);
  console_.screen.Locate(field_.Row, field_.Col);
  console_.screen.ShowCursor(false);
  console_.screen.Print(editBuffer_);
}

}  // namespace korvant::forms
