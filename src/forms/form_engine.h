#pragma once
// The table-driven form engine: runs a form field by field, edits each field
// under its picture, checks it and moves between fields by key and by screen
// position. Its procedures live in several files, one topic each.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "forms/field_def.h"
#include "forms/field_table.h"
#include "forms/form_host.h"
#include "forms/form_state.h"
#include "forms/key_tables.h"

namespace korvant::forms {

// The program stops: a field's picture holds a character the editor does not
// know. The text has been written at the cursor.
struct FatalStop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Why a visit to a field ended. The key that ended it is in LastKey, except
// for a display-only field, where no key is read.
enum class EditEnd {
  kDisplayOnly,  // painted and stored without reading a key
  kEndingKey,    // a key that ends editing wherever the cursor stands
  kPastEnd,      // the cursor ran off the last position (Right, or a character filling the field)
  kPastStart,    // Left or Backspace with no input position to the left
  kPastPoint,    // "." left the cursor beyond a numeric field's last position
};

class FormEngine {
 public:
  // Builds the key tables; the state starts with the program's start values.
  // The forms' fields are the records of table.
  FormEngine(console::Console& console, FormHost& host, FieldTable table);

  // Runs form formNo until it is left.
  void RunForm(int formNo);

  FormState& State() { return state_; }
  const FormState& State() const { return state_; }

  // The procedures, each working on the current field and the shared state.
  void LoadField(int formNo, int fieldNo);
  EditEnd EditField(int formNo, int fieldNo);
  void ValidateField();
  void HandleKey();
  void ShowMessage(int row, int col, std::string_view message);
  void ClearMessageLine();

  const FieldDef& Field() const { return field_; }
  std::string& EditBuffer() { return editBuffer_; }
  const std::string& EditBuffer() const { return editBuffer_; }
  FieldGeometry& Geometry() { return geometry_; }
  // The field table; a form of the application's own can add its records.
  FieldTable& Table() { return table_; }

 private:
  // The working values of one visit to one field.
  struct EditSession {
    std::string entryCopy;
    int pointPos = 0;
    bool numeric = false;
    std::optional<EditEnd> end;  // set when the key loop is to stop
  };

  void ValidateDate();
  void ValidateChar();  // throws FatalStop on an unknown picture character
  void FormatField();
  void DisplayField();
  void NextField();
  void PrevField();
  void FieldBelow();
  void FieldAbove();
  bool IsSpecialKey() const;

  // The form driver.
  void PrepareForm(int formNo);
  bool FirstPass();
  void EditTurn();
  void ClosingCheck();
  bool AnswerValidationError();
  void PressAnyKey();
  void StepOffFailedDisplayOnly();
  // Reads one key with Mode telling what it is read for.
  std::string WaitForKey(FormMode mode);

  // The field editor.
  void EnterField();
  void ProcessKey();
  void ActOnSpecialKey();
  void TypeChar();
  void LeaveField(int formNo, int fieldNo);
  void StepRight();
  void StepLeft();
  void HomeStep();
  void EndStep();
  void DeleteAtCursor();
  void PutChar();
  void DecimalPointStep();
  void SetCursorShape();
  void PlaceCursorAt(int pos);
  void PlaceCursor();

  void SetColors(int fg, int bg);

  console::Console& console_;
  FormHost& host_;
  FormState state_;
  FieldDef field_;
  FieldGeometry geometry_;
  std::string editBuffer_;
  KeyCodes keys_;
  SpecialKeys specials_;
  FieldTable table_;
  EditSession edit_;
  int savedField_ = 1;
};

}  // namespace korvant::forms
