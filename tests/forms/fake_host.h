#pragma once
// A small application for the engine's tests: the race form's 121 fields bound
// to plain values the way the race record binds them (texts copied, the horse
// count and the ratings as numbers), plus forms of a test's own whose fields
// hold texts.

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/form_host.h"
#include "program/race_fields.h"

namespace korvant::forms::testing {

class FakeHost : public FormHost {
 public:
  static constexpr int kRaceFields = race::kRaceFieldCount;

  std::optional<FormShape> SelectForm(int formNo) override;
  void ShowScreen(const std::string& name) override { shownScreens.push_back(name); }
  void ClearForm(int formNo) override;
  std::string LoadFieldValue(int formNo, int fieldNo) override;
  void StoreField(int formNo, int fieldNo, const std::string& editBuffer) override;
  // The race's own check: the horse count must fit the record.
  std::string CheckField(int formNo, int fieldNo, const std::string& editBuffer) override;

  static bool IsNumberField(int fieldNo) {
    return fieldNo == race::kHorseCountField || fieldNo >= race::kFirstRatingField;
  }

  // Race form values by field number (1 to 121).
  std::array<std::string, kRaceFields + 1> texts{};
  std::array<float, kRaceFields + 1> numbers{};
  // Forms of a test's own: shape and field texts (index 0 unused).
  std::map<int, FormShape> extraShapes;
  std::map<int, std::vector<std::string>> extraValues;

  std::vector<std::string> shownScreens;
  std::vector<int> clearedForms;
  std::vector<std::pair<int, std::string>> stores;  // field number, stored text
  int loads = 0;
  // Loading more often than this means the engine spins without reading keys.
  int loadLimit = 100000;
};

}  // namespace korvant::forms::testing
