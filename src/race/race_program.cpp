#include "race/race_program.h"

#include <array>

#include "race/handicap.h"
#include "race/race_fields.h"
#include "race/race_forms.h"
#include "race/results.h"

namespace korvant::race {
namespace {

struct FormTableRow {
  int formNo;
  forms::FormShape shape;
};

const auto& FormTable() {
  static const auto table = std::to_array<FormTableRow>({
      {kLogoForm, {0, "LOGO3", 0, 0}},
      {kRaceForm, {kRaceFieldCount, "KRVT3", 0, 0}},
      {kResultsForm, {0, "RESULTS", 0, 0}},
  });
  static_assert(table.size() == kFormCount);
  return table;
}

}  // namespace

RaceProgram::RaceProgram(console::Console& console, console::ConsoleDevice& device)
    : console_(console), device_(device), engine_(console, *this, RaceFieldTable()) {}

void RaceProgram::Run() {
  InitProgram();
  for (int k = 1; k <= kFormCount; ++k) ClearForm(k);
  engine_.State().ShownForm = 0;
  engine_.State().ClearOnShow = false;
  for (int formNo = 1; formNo <= kFormCount; ++formNo) engine_.RunForm(formNo);
  ShowWaitLine();
  handicap_ = RankHorses(card_);
  ShowResults(console_, card_, handicap_);
  console_.screen.Locate(22, 1);
}

void RaceProgram::ShowWaitLine() {
  console::Screen& screen = console_.screen;
  screen.Locate(20, 26);
  screen.SetColor(10, 0, 0);
  screen.PrintLine(kWaitLine);
}

void RaceProgram::InitProgram() {
  // The key tables, the blank line and the engine's start values come with
  // the engine; the text screen is the console's from the start.
  DetectVideo();
  ScreenChannel = device_.Open();
  console_.screen.Locate(1, 1);
  device_.Print(ScreenChannel, kLoadLibraryCommand, false);
}

void RaceProgram::DetectVideo() {
  const bool mono = console_.videoMode == console::kMonoTextMode;
  engine_.State().VideoSeg = mono ? forms::kMonoVideoSeg : forms::kColorVideoSeg;
}

std::optional<forms::FormShape> RaceProgram::SelectForm(int formNo) {
  for (const auto& row : FormTable()) {
    if (row.formNo == formNo) return row.shape;
  }
  return std::nullopt;
}

void RaceProgram::ShowScreen(const std::string& name) {
  const forms::FormState& state = engine_.State();
  console_.screen.SetColor(7, state.ScreenBackColor, state.ScreenBorderColor);
  console_.screen.Clear();
  if (!name.empty()) device_.Print(ScreenChannel, "~x:S=" + name + "/", true);
}

void RaceProgram::ClearForm(int formNo) {
  ClearRaceForm(formNo, card_);
}

std::string RaceProgram::LoadFieldValue(int formNo, int fieldNo) {
  return LoadRaceField(formNo, fieldNo, card_);
}

void RaceProgram::StoreField(int formNo, int fieldNo, const std::string& editBuffer) {
  StoreRaceField(formNo, fieldNo, editBuffer, card_);
}

std::string RaceProgram::CheckField(int formNo, int fieldNo, const std::string& editBuffer) {
  return CheckRaceField(formNo, fieldNo, editBuffer);
}

}  // namespace korvant::race
