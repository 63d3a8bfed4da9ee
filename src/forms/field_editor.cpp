// EditField: one visit to one field, from loading it to storing it back.
#include <algorithm>

#include "forms/edit_steps.h"
#include "forms/form_engine.h"
#include "rules/picture.h"
#include "text/text_ops.h"

namespace korvant::forms {

EditEnd FormEngine::EditField(int formNo, int fieldNo) {
  LoadField(formNo, fieldNo);
  if (field_.DisplayOnly != 0) {
    // Painted and stored, never edited: no key is read.
    FormatField();
    host_.StoreField(formNo, fieldNo, editBuffer_);
    return EditEnd::kDisplayOnly;
  }
  FormatField();
  EnterField();
  while (!edit_.end) ProcessKey();
  LeaveField(formNo, fieldNo);
  return *edit_.end;
}

void FormEngine::EnterField() {
  edit_ = EditSession{};
  edit_.numeric = rules::IsNumericType(field_.FieldType);
  if (edit_.numeric) edit_.pointPos = DecimalPointPosition(field_.Picture, field_.Length);
  state_.CursorPos = FirstInputFrom(field_.Picture, 1, field_.Length);
  SetCursorShape();
  edit_.entryCopy = editBuffer_;
  PlaceCursorAt(state_.CursorPos);
}

void FormEngine::ProcessKey() {
  state_.CurKey = WaitForKey(FormMode::kEditing);
  state_.LastKey = state_.CurKey;
  if (state_.MessageShown) {
    ClearMessageLine();
    PlaceCursor();
  }
  if (IsSpecialKey()) return ActOnSpecialKey();
  const std::string& key = state_.CurKey;
  if (key.size() != 1 || key[0] < 32 || key[0] > 126) return;  // not a typed character
  if (edit_.numeric && key == ".") return DecimalPointStep();
  TypeChar();
}

void FormEngine::ActOnSpecialKey() {
  const std::string& key = state_.CurKey;
  if (key == keys_.Right) {
    StepRight();
  } else if (key == keys_.Left) {
    StepLeft();
  } else if (key == keys_.Home) {
    HomeStep();
  } else if (key == keys_.Ins) {
    state_.InsertMode = !state_.InsertMode;
    SetCursorShape();
  } else if (key == keys_.Del) {
    DeleteAtCursor();
  } else if (key == keys_.End) {
    EndStep();
  } else if (key == keys_.Backspace) {
    StepLeft();
    if (!edit_.end) DeleteAtCursor();
  } else {
    edit_.end = EditEnd::kEndingKey;  // every other special key ends editing at once
  }
}

void FormEngine::TypeChar() {
  ValidateChar();
  if (state_.MessageShown) return;  // refused: the message stands until the next key
  PutChar();
  DisplayField();
  StepRight();
}

void FormEngine::LeaveField(int formNo, int fieldNo) {
  if (edit_.numeric) {
    // Enter after a change keeps only what lies left of the cursor.
    const bool cut = state_.LastKey == keys_.Enter && editBuffer_ != edit_.entryCopy;
    if (cut)
      editBuffer_ = editBuffer_.substr(0, static_cast<size_t>(std::max(0, state_.CursorPos - 1)));
    FormatField();
  }
  if (field_.FieldType != "D") text::TrimRight(editBuffer_);
  state_.LeavePos = state_.CursorPos;
  host_.StoreField(formNo, fieldNo, editBuffer_);
}

}  // namespace korvant::forms
