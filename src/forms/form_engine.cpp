/*
 * Builds the key tables once and fills the current field's shared value and definition,
 * editBuffer_ and field_, on which the engine's other procedures work.
 */
#include "forms/form_engine.h"

#include <utility>

#include "text/text_ops.h"

namespace korvant::forms {

// BuildSpecialKeys reads keys_, so keys_ has to stay declared before specials_ in the class:
// members are initialised in declaration order.
FormEngine::FormEngine(console::Console& console, FormHost& host, FieldTable table)
    : console_(console),
      host_(host),
      keys_(BuildKeyCodes()),
      specials_(BuildSpecialKeys(keys_)),
      table_(std::move(table)) {}

void FormEngine::LoadField(int formNo, int fieldNo) {
  // The value is replaced even when the table yields no record and field_ stays as it was.
  editBuffer_ = host_.LoadFieldValue(formNo, fieldNo);
  // A form without records keeps the definition last loaded.
  const auto def = table_.Read(formNo, fieldNo);
  if (!def) return;
  field_ = *def;
  field_.Hidden = text::Contains(field_.Options, "@H") ? -1 : 0;
  if (field_.ForceDisplayOnly != 0) field_.DisplayOnly = -1;
}

bool FormEngine::IsSpecialKey() const {
  return forms::IsSpecialKey(specials_, state_.LastKey, keys_.Prefix);
}

void FormEngine::SetColors(int fg, int bg) {
  console_.screen.SetColor(fg, bg, console_.screen.Border());
}

std::string FormEngine::WaitForKey(FormMode mode) {
  struct BackToIdle {  // however the read ends, a thrown stop included
    FormMode& mode;
    ~BackToIdle() { mode = FormMode::kIdle; }
  };
  state_.Mode = mode;
  const BackToIdle backToIdle{state_.Mode};
  return console_.keyboard.ReadKey();
}

}  // namespace korvant::forms
