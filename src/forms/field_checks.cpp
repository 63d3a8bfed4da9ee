// The checks on a field: each typed character against its picture position,
// and the whole field when it is left and when the form is closed.
#include "forms/field_checks.h"

#include "forms/form_engine.h"
#include "text/number_text.h"

namespace korvant::forms {

// The views returned refer to string literals, so they stay valid after the call. The switch has
// no default, which lets a compiler warn when a new rule has no case.
std::string_view CharMessage(rules::CharRule rule) {
  using rules::CharRule;
  switch (rule) {
    case CharRule::kDigitsSignsBlanks:
      return " Only digits, signs and blanks allowed. Please re-enter. ";
    case CharRule::kLettersOnly:
      return " Only the letters  A through Z  can be entered here. Please re-enter. ";
    case CharRule::kLettersDigits:
      return " Only letters and the digits 0-9 can be entered. Please re-enter. ";
    case CharRule::kDigitsSigns:
      return " Only digits and signs allowed. Please re-enter. ";
    case CharRule::kDigitsOnly:
      return " Only digits are allowed. Please re-enter. ";
    case CharRule::kYesNoTrueFalse:
      return " Only Y,N,T or F can be entered here. Please re-enter. ";
    case CharRule::kYesNo:
      return " Only Y or N can be entered here. Please re-enter. ";
    case CharRule::kNone:
      break;
  }
  return "";
}

std::string UnknownPictureText(std::string_view pictureChar) {
  return "EDIT PICTURE TYPE " + std::string(pictureChar) + " NOT FOUND";
}

std::string_view DateMessage(std::string_view fieldType, std::string_view buffer,
                             std::string_view options) {
  switch (rules::CheckDate(fieldType, buffer, options)) {
    case rules::DateVerdict::kBadMonth:
      return kBadMonthMessage;
    case rules::DateVerdict::kBadDay:
      return kBadDayMessage;
    case rules::DateVerdict::kGood:
      break;
  }
  return "";
}

bool IsEmptyValue(const FieldDef& field, std::string_view buffer) {
  // "0.00" counts as empty just as a blank number does, so a required numeric field does not
  // accept zero.
  if (rules::IsNumericType(field.FieldType)) return text::TextToDouble(buffer) == 0.0;
  // Compared blank for blank, which works because LeaveField does not trim date fields.
  if (field.FieldType == "D") return buffer == rules::kEmptyDate;
  // Text made only of blanks is not empty here; LeaveField trims it to nothing before it is stored
  // and checked.
  if (field.FieldType == "S" || field.FieldType == "M") return buffer.empty();
  return false;
}

std::string_view RequiredMessage(const FieldDef& field, std::string_view buffer) {
  return field.Required != 0 && IsEmptyValue(field, buffer) ? kRequiredMessage : "";
}

std::string FieldCheckMessage(const FieldDef& field, std::string_view buffer) {
  std::string message(DateMessage(field.FieldType, buffer, field.Options));
  // The empty date passes the date check, so a required date left blank is caught only by this
  // second step.
  if (message.empty()) message = RequiredMessage(field, buffer);
  return message;
}

// Reports a refusal by putting up a message; TypeChar looks at MessageShown afterwards and then
// leaves the buffer alone.
void FormEngine::ValidateChar() {
  const std::string pictureChar = rules::PictureCharAt(field_.Picture, state_.CursorPos);
  const char key = state_.CurKey.empty() ? '\0' : state_.CurKey[0];
  const rules::CharCheck check =
      rules::CheckChar(pictureChar, key, rules::IsNumericType(field_.FieldType));
  // An unknown picture character is a fault in the field's definition that no other key could
  // cure, so the form stops instead of asking again.
  if (check.verdict == rules::CharCheck::Verdict::kUnknownPicture) {
    const std::string stop = UnknownPictureText(pictureChar);
    console_.screen.PrintLine(stop);
    throw FatalStop(stop);
  }
  // The check may hand back a different character from the one typed, and PutChar writes whatever
  // stands here. It is stored before the verdict is looked at, so a refused key passes through
  // CurKey too.
  state_.CurKey = std::string(1, check.key);
  if (check.verdict == rules::CharCheck::Verdict::kRefused) {
    ShowMessage(field_.Row, state_.CursorCol, CharMessage(check.rule));
  }
}

void FormEngine::ValidateDate() {
  const std::string_view message = DateMessage(field_.FieldType, editBuffer_, field_.Options);
  if (!message.empty()) ShowMessage(field_.Row, field_.Col, message);
}

// A message already standing (a display-only field's failure) fails the field
// without a further message.
void FormEngine::ValidateField() {
  // MessageShown carries the result from check to check: each later one runs only while no message
  // stands, so the first failure is the one the user sees.
  ValidateDate();
  if (!state_.MessageShown) {
    const std::string_view message = RequiredMessage(field_, editBuffer_);
    if (!message.empty()) ShowMessage(field_.Row, field_.Col, message);
  }
  // The application's own rule for the field, once the generic checks pass.
  if (!state_.MessageShown) {
    // The application is asked last and so sees only text that has passed the date and required
    // checks.
    const std::string message = host_.CheckField(state_.FormNo, state_.CurField, editBuffer_);
    if (!message.empty()) ShowMessage(field_.Row, field_.Col, message);
  }
  // EditTurn acts on the ending key only when this is true, and ClosingCheck uses it to stop at
  // the first failing field.
  state_.FieldValid = !state_.MessageShown;
}

}  // namespace korvant::forms
