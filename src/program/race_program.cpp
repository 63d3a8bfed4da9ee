#include "program/race_program.h"

#include <array>
#include <utility>

#include "forms/field_checks.h"
#include "program/race_fields.h"
#include "program/race_forms.h"
#include "program/results.h"
#include "race/handicap.h"
#include "text/text_ops.h"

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

RaceProgram::RaceProgram(console::Console& console, console::ConsoleDevice& device,
                         RaceKeeper* keeper)
    : given_(console),
      saver_(console.keyboard, keeper),
      console_{console.screen, saver_, console.speaker, console.printer, console.videoMode},
      device_(device),
      engine_(console_, *this, RaceFieldTable()) {
  saver_.OnExitRequest([this] { KeepOnExit(); });
}

void RaceProgram::StartFrom(const RaceCard& card, bool ranked) {
  startCard_ = card;
  saver_.StartFrom(card, ranked);
}

void RaceProgram::RankWith(const FactorWeights& weights, const RowSet& scratched) {
  weights_ = weights;
  scratched_ = scratched;
}

void RaceProgram::Run() {
  InitProgram();
  for (int k = 1; k <= kFormCount; ++k) ClearForm(k);
  if (startCard_) card_ = *startCard_;
  engine_.State().ShownForm = 0;
  engine_.State().ClearOnShow = false;
  if (!startCard_) engine_.RunForm(1);
  held_ = card_;
  saver_.Watch([this]() -> const RaceCard& { return Held(); });
  engine_.RunForm(kRaceForm);
  saver_.Watch({});
  saver_.KeepIfChanged(card_);
  engine_.RunForm(3);
  ShowWaitLine();
  handicap_ = RankHorses(card_, weights_, scratched_);
  saver_.KeepRanked(card_, handicap_);
  ShowResults(console_, card_, handicap_);
  console_.screen.Locate(22, 1);
}

// Once only: at the key wait the request came to, where the field being
// typed is known, or later, when it came while no key was read.
void RaceProgram::KeepOnExit() {
  if (std::exchange(keptOnExit_, true)) return;
  const forms::FormState& state = engine_.State();
  if (state.FormNo != kRaceForm || state.FormDone) return;  // kept when the form was left
  RaceCard card = Held();
  if (state.Mode == forms::FormMode::kEditing) {
    std::string text = engine_.EditBuffer();
    if (engine_.Field().FieldType != "D") text::TrimRight(text);
    if (FieldPasses(state.CurField, text)) StoreRaceField(kRaceForm, state.CurField, text, card);
  }
  saver_.KeepIfChanged(card);
}

// The record holds every field as it was last left, also a value its check
// refused (the form shows it again for editing). Kept is the race without
// that value: while the user is still on a field that failed its check, it
// keeps what it held before. F1 and Esc, Esc leave a field unchecked on
// purpose; the value then counts as held.
const RaceCard& RaceProgram::Held() {
  const forms::FormState& state = engine_.State();
  RaceCard next = card_;
  if (state.FormNo == kRaceForm && !state.FormDone && !state.FieldValid) {
    CopyRaceField(state.CurField, held_, next);
  }
  held_ = std::move(next);
  return held_;
}

// The field's own checks, as when it is left: the engine's, then the race's.
bool RaceProgram::FieldPasses(int fieldNo, const std::string& text) const {
  return forms::FieldCheckMessage(engine_.Field(), text).empty() &&
         CheckRaceField(kRaceForm, fieldNo, text).empty();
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
  const bool mono = given_.videoMode == console::kMonoTextMode;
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
  if (state.FormNo == kRaceForm && !notice_.empty())
    engine_.ShowMessage(1, 1, std::exchange(notice_, {}));
}

void RaceProgram::ClearForm(int formNo) {
  ClearRaceForm(formNo, card_);
}

std::string RaceProgram::LoadFieldValue(int formNo, int fieldNo) {
  return LoadRaceField(formNo, fieldNo, card_);
}

void RaceProgram::StoreField(int formNo, int fieldNo, const std::string& editBuffer) {
  StoreRaceField(formNo, fieldNo, editBuffer, card_);
  saver_.FieldLeft();
}

std::string RaceProgram::CheckField(int formNo, int fieldNo, const std::string& editBuffer) {
  return CheckRaceField(formNo, fieldNo, editBuffer);
}

}  // namespace korvant::race
