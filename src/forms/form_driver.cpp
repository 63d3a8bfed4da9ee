// RunForm: select and paint a form, paint its fields, then edit field after
// field until the form is left through the closing check.
#include <algorithm>

#include "forms/form_engine.h"
#include "forms/messages.h"

namespace korvant::forms {

void FormEngine::RunForm(int formNo) {
  PrepareForm(formNo);
  const bool hasInputFields = FirstPass();
  state_.FormDone = false;
  while (!state_.FormDone && hasInputFields) EditTurn();
  if (!hasInputFields) PressAnyKey();
}

void FormEngine::PrepareForm(int formNo) {
  state_.FormNo = formNo;
  if (const auto shape = host_.SelectForm(formNo)) {
    state_.FieldCount = std::clamp(shape->fieldCount, 0, kMaxFields);
    state_.ScreenName = shape->screenName;
    state_.ScreenBorderColor = shape->borderColor;
    state_.ScreenBackColor = shape->backColor;
  }
  state_.CurField = 1;
  state_.LastKey.clear();
  if (formNo != state_.ShownForm) {
    if (!state_.ScreenName.empty()) host_.ShowScreen(state_.ScreenName);
    if (state_.ClearOnShow) host_.ClearForm(formNo);
    state_.ShownForm = formNo;
  }
}

// Loads and paints every field and records where the cursor stops are.
bool FormEngine::FirstPass() {
  bool hasInputFields = false;
  const int count = state_.FieldCount;
  for (int k = 1; k <= count; ++k) {
    LoadField(state_.FormNo, k);
    const auto i = static_cast<size_t>(k);
    const bool stop = field_.DisplayOnly == 0;
    geometry_.FieldRow[i] = stop ? field_.Row : kNoStop;
    geometry_.FieldCol[i] = stop ? field_.Col : kNoStop;
    geometry_.FieldLen[i] = stop ? field_.Length : kNoStop;
    hasInputFields = hasInputFields || stop;
    if (field_.Hidden == 0) FormatField();
  }
  return hasInputFields;
}

void FormEngine::EditTurn() {
  const EditEnd end = EditField(state_.FormNo, state_.CurField);
  if (end == EditEnd::kEndingKey && state_.LastKey == keys_.F[1]) {
    state_.FieldValid = true;  // F1 leaves the field unchecked
  } else {
    ValidateField();
  }
  if (state_.FieldValid) HandleKey();
  if (state_.LastKey == keys_.Esc || state_.FormDone) ClosingCheck();
  StepOffFailedDisplayOnly();
}

// Every field must pass before the form is let go; the first that fails
// becomes the current field, with its message on line 25.
void FormEngine::ClosingCheck() {
  if (state_.FieldValid) {
    savedField_ = state_.CurField;
    state_.CurField = 1;
  }
  bool leaveCheck = false;
  while (!leaveCheck) {
    while (state_.CurField <= state_.FieldCount && state_.FieldValid) {
      LoadField(state_.FormNo, state_.CurField);
      ValidateField();
      if (state_.FieldValid) ++state_.CurField;
    }
    if (state_.FieldValid) {
      state_.CurField = savedField_;
      state_.FormDone = true;
      leaveCheck = true;
    } else {
      state_.FormDone = false;
      leaveCheck = state_.LastKey != keys_.Esc || AnswerValidationError();
    }
  }
}

// After Esc on a failing form: Esc again leaves the form as it stands; any
// other key shows the field's own message again and goes back to the field.
bool FormEngine::AnswerValidationError() {
  ClearMessageLine();
  ShowMessage(kMessageRow, 1, kAbortQuestion);
  state_.LastKey.clear();
  state_.LastKey = WaitForKey(FormMode::kAbortQuestion);
  ClearMessageLine();
  if (state_.LastKey == keys_.Esc) {
    state_.FormDone = true;
    return true;
  }
  state_.FieldValid = true;
  return false;
}

// A display-only field that fails would be entered again and again without a
// key being read. Its message stays up and the cursor goes on to the next
// cursor stop after it (or, at the end of the form, the last one before it).
void FormEngine::StepOffFailedDisplayOnly() {
  if (state_.FormDone || state_.FieldValid || field_.DisplayOnly == 0) return;
  const auto isStop = [&](int k) { return geometry_.FieldRow[static_cast<size_t>(k)] != kNoStop; };
  for (int k = state_.CurField + 1; k <= state_.FieldCount; ++k) {
    if (isStop(k)) return void(state_.CurField = k);
  }
  for (int k = state_.CurField - 1; k >= 1; --k) {
    if (isStop(k)) return void(state_.CurField = k);
  }
}

void FormEngine::PressAnyKey() {
  ShowMessage(kMessageRow, 1, kPressAnyKey);
  console_.screen.ShowCursor(false);
  state_.LastKey.clear();
  state_.LastKey = WaitForKey(FormMode::kPressAnyKey);
  ClearMessageLine();
}

}  // namespace korvant::forms
