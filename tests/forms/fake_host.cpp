/*
 * Answers the engine's host calls from arrays and maps that a test can set and inspect. Race form
 * fields use the text or number array; other forms use the maps. Stores and clears are logged in
 * order.
 */
#include "forms/fake_host.h"

#include "program/race_forms.h"
#include "text/number_text.h"

namespace korvant::forms::testing {

std::optional<FormShape> FakeHost::SelectForm(int formNo) {
  if (formNo == 1) return FormShape{0, "LOGO3", 0, 0};
  if (formNo == race::kRaceForm) return FormShape{kRaceFields, "KRVT3", 0, 0};
  if (formNo == 3) return FormShape{0, "RESULTS", 0, 0};
  const auto it = extraShapes.find(formNo);
  if (it == extraShapes.end()) return std::nullopt;
  return it->second;
}

void FakeHost::ClearForm(int formNo) {
  clearedForms.push_back(formNo);
  if (formNo != race::kRaceForm) return;
  texts.fill("");
  numbers.fill(0.0f);
  // Must follow the fill, which would wipe the date mask.
  texts[race::kDateField] = rules::kEmptyDate;
}

std::string FakeHost::LoadFieldValue(int formNo, int fieldNo) {
  // ClearForm does not reset the count; with the default limit the 100001st load throws, which
  // ends an endless loop.
  if (++loads > loadLimit) throw std::runtime_error("the engine loads fields without end");
  if (formNo == race::kRaceForm && fieldNo >= 1 && fieldNo <= kRaceFields) {
    return IsNumberField(fieldNo) ? text::NumberToText(numbers[fieldNo]) : texts[fieldNo];
  }
  const auto it = extraValues.find(formNo);
  // Index 0 is unused, so a vector of 3 texts serves fields 1 and 2.
  if (it == extraValues.end() || fieldNo < 1 || fieldNo >= static_cast<int>(it->second.size())) {
    return {};
  }
  return it->second[fieldNo];
}

void FakeHost::StoreField(int formNo, int fieldNo, const std::string& editBuffer) {
  stores.emplace_back(fieldNo, editBuffer);
  if (formNo == race::kRaceForm && fieldNo >= 1 && fieldNo <= kRaceFields) {
    if (IsNumberField(fieldNo)) {
      // A later load rebuilds the text from this number, so it may differ from the text stored.
      numbers[fieldNo] = text::TextToNumber(editBuffer);
    } else {
      texts[fieldNo] = editBuffer;
    }
    return;
  }
  auto it = extraValues.find(formNo);
  if (it != extraValues.end() && fieldNo >= 1 && fieldNo < static_cast<int>(it->second.size())) {
    it->second[fieldNo] = editBuffer;
  }
}

std::string FakeHost::CheckField(int formNo, int fieldNo, const std::string& editBuffer) {
  return race::CheckRaceField(formNo, fieldNo, editBuffer);
}

}  // namespace korvant::forms::testing
