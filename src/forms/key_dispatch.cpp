// HandleKey: the key that ended an edit chooses the next current field or
// asks to leave the form; the four geometric moves apply the navigation rules.
#include "forms/form_engine.h"
#include "forms/navigation.h"

namespace korvant::forms {

void FormEngine::HandleKey() {
  const std::string key = state_.LastKey;
  const KeyCodes& k = keys_;
  if (key == k.Up) {
    FieldAbove();
  } else if (key == k.Down) {
    FieldBelow();
  } else if (key == k.Left || key == k.CtrlLeft || key == k.Backspace || key == k.ShiftTab) {
    PrevField();
  } else if (key == k.Right || key == k.CtrlRight || key == k.Tab) {
    NextField();
  } else if (key == k.Enter) {
    ++state_.CurField;
  } else if (key == k.CtrlPgUp || key == k.CtrlHome) {
    state_.CurField = 1;
    state_.LastKey.clear();
  } else if (key == k.CtrlPgDn || key == k.CtrlEnd) {
    state_.CurField = state_.FieldCount;
    state_.LastKey = k.Left;
  } else if (key == k.Esc || key == k.PgUp || key == k.PgDn) {
    state_.FormDone = true;
  } else if (!IsFunctionKey(k, key)) {
    ++state_.CurField;  // a typed character that filled the field, or no key
  }
  if (state_.CurField > state_.FieldCount) {
    state_.FormDone = true;
    state_.CurField = state_.FieldCount;
  }
  if (state_.CurField < 1) state_.CurField = state_.FieldCount;
}

void FormEngine::NextField() {
  if (auto k = NextFieldOf(geometry_, state_.FieldCount, state_.CurField)) state_.CurField = *k;
}

void FormEngine::PrevField() {
  if (auto k = PrevFieldOf(geometry_, state_.FieldCount, state_.CurField)) state_.CurField = *k;
}

void FormEngine::FieldBelow() {
  const auto k = FieldBelowOf(geometry_, state_.FieldCount, state_.CurField, state_.LeavePos);
  if (k) state_.CurField = *k;
}

void FormEngine::FieldAbove() {
  const auto k = FieldAboveOf(geometry_, state_.FieldCount, state_.CurField, state_.LeavePos);
  if (k) state_.CurField = *k;
}

}  // namespace korvant::forms
