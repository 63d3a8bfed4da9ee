#pragma once
// The table-driven form engine: runs a form field by field, edits each field
// under its picture, checks it and moves between fields by key and by screen
// position. Its procedures live in several files, one topic each.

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

class FormEngine {
 public:
  // Builds the key tables; the state starts with the program's start values.
  FormEngine(console::Console& console, FormHost& host);

  // Runs form formNo until it is left.
  void RunForm(int formNo);

  FormState& State() { return state_; }
  const FormState& State() const { return state_; }

  // The procedures, each working on the current field and the shared state.
  void LoadField(int formNo, int fieldNo);
  void EditField(int formNo, int fieldNo);
  void ValidateField();
  void ValidateDate();
  void ValidateChar();  // throws FatalStop on an unknown picture character
  void FormatField();
  void DisplayField();
  void HandleKey();
  void NextField();
  void PrevField();
  void FieldBelow();
  void FieldAbove();
  void ShowMessage(int row, int col, std::string_view message);
  void ClearMessageLine();
  bool IsSpecialKey() const;

  const FieldDef& Field() const { return field_; }
  std::string& EditBuffer() { return editBuffer_; }
  const std::string& EditBuffer() const { return editBuffer_; }
  FieldGeometry& Geometry() { return geometry_; }
  const KeyCodes& Keys() const { return keys_; }
  const SpecialKeys& Specials() const { return specials_; }
  // The field table; a form of the application's own can add its records.
  FieldTable& Table() { return table_; }

 private:
  // The working values of one visit to one field.
  struct EditSession {
    std::string entryCopy;
    int pointPos = 0;
    bool numeric = false;
    bool leave = false;
  };

  // The form driver.
  void PrepareForm(int formNo);
  bool FirstPass();
  void EditTurn();
  void ClosingCheck();
  bool AnswerValidationError();
  void PressAnyKey();
  void StepOffFailedDisplayOnly();
  std::string WaitForKey();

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
