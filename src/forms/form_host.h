#pragma once
// What the form engine asks of the application that owns the data: which form
// is which, how its screen is painted, and where each field's value lives.

#include <optional>
#include <string>

namespace korvant::forms {

// One row of the application's form table.
struct FormShape {
  int fieldCount = 0;
  std::string screenName;
  int backColor = 0;
  int borderColor = 0;
};

class FormHost {
 public:
  virtual ~FormHost() = default;
  // The shape of form formNo, or nullopt for a number the application does not
  // know (the engine then keeps its state as it was).
  virtual std::optional<FormShape> SelectForm(int formNo) = 0;
  // Clears the screen and has the named screen painted.
  virtual void ShowScreen(const std::string& name) = 0;
  // Puts the form's bound values into their empty state.
  virtual void ClearForm(int formNo) = 0;
  // The value step of loading a field: its bound value as text.
  virtual std::string LoadFieldValue(int formNo, int fieldNo) = 0;
  // Writes the edited text back into the field's bound value.
  virtual void StoreField(int formNo, int fieldNo, const std::string& editBuffer) = 0;
  // The application's own check of a field, asked after the engine's generic
  // checks have passed: a message to show at the field, or empty when it passes.
  virtual std::string CheckField(int /*formNo*/, int /*fieldNo*/,
                                 const std::string& /*editBuffer*/) {
    return {};
  }
};

}  // namespace korvant::forms
