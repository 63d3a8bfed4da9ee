/*
 * Runs a race from the opening form through typing and ranking to the results. The forms engine
 * drives the input and calls back into RaceProgram to find forms and to load, check and store
 * fields, all against the one card_. The saver sits between the caller's keyboard and the engine
 * and watches card_ while the race form runs. Once the forms are done, the card is ranked, kept
 * with its result and shown.
 */
#include "race/race_program.h"

#include <array>

#include "race/handicap.h"
#include "race/race_forms.h"
#include "race/results.h"
#include "text/text_ops.h"

namespace korvant::race {
namespace {

struct FormTableRow {
  int formNo;
  forms::FormShape shape;
};

const std::array<FormTableRow, kFormCount>& FormTable() {
  static const std::array<FormTableRow, kFormCount> table{{
      {1, {0, "LOGO3", 0, 0}},
      {2, {kRaceFieldCount, "KRVT3", 0, 0}},
      {3, {0, "RESULTS", 0, 0}},
  }};
  return table;
}

}  // namespace

// console_ is the caller's console with saver_ in place of its keyboard, so the engine's key reads
// go through the saver. Members are initialised in the order the class declares them, which
// matters because each of these builds on earlier ones.
RaceProgram::RaceProgram(console::Console& console, console::ConsoleDevice& device,
                         RaceKeeper* keeper)
    : given_(console),
      saver_(console.keyboard, keeper),
      console_{console.screen, saver_, console.speaker, console.printer, console.videoMode},
      device_(device),
      engine_(console_, *this) {}

// Has to come before Run, which reads startCard_ once at its beginning.
void RaceProgram::StartFrom(const RaceCard& card, bool ranked) {
  startCard_ = card;
  saver_.StartFrom(card, ranked);
}

void RaceProgram::Run() {
  InitProgram();
  for (int k = 1; k <= kFormCount; ++k) ClearForm(k);
  // After the clearing above, which would otherwise wipe the given card. With a start card the
  // opening form is skipped as well.
  if (startCard_) card_ = *startCard_;
  engine_.State().ShownForm = 0;
  engine_.State().ClearOnShow = false;
  if (!startCard_) engine_.RunForm(1);
  // The saver holds a pointer to card_ just while the race form runs; KeepIfChanged then offers
  // the card as the form left it.
  saver_.Watch(&card_);
  engine_.RunForm(kRaceForm);
  saver_.Watch(nullptr);
  saver_.KeepIfChanged(card_);
  engine_.RunForm(3);
  ShowWaitLine();
  handicap_ = RankHorses(card_);
  // Ranking leaves card_ as typed, so the card and the result kept here belong together. They are
  // kept before the results are shown.
  saver_.KeepRanked(card_, handicap_);
  ShowResults(console_, card_, handicap_);
  console_.screen.Locate(22, 1);
}

void RaceProgram::KeepOnExit() {
  const forms::FormState& state = engine_.State();
  if (state.FormNo != kRaceForm || state.FormDone) return;  // kept when the form was left
  // A copy, so that the half-edited field doesn't reach card_. The text still in the edit buffer
  // has not been stored yet; it is added only if it passes its checks, and otherwise the field's
  // last stored value is kept.
  RaceCard card = card_;
  if (EditedFieldPasses()) {
    std::string text = engine_.EditBuffer();
    // Trailing blanks are dropped from the typed text, except in a field of type "D", which is
    // stored exactly as it stands in the buffer.
    if (engine_.Field().FieldType != "D") text::TrimRight(text);
    StoreRaceField(kRaceForm, state.CurField, text, card);
  }
  saver_.KeepIfChanged(card);
}

// The field's own checks on the text as it stands; the message they may
// show is never seen, as the program is ending.
bool RaceProgram::EditedFieldPasses() {
  engine_.State().MessageShown = false;
  engine_.ValidateField();
  return engine_.State().FieldValid;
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
  // The channel must be open before anything is printed to it, here or in ShowScreen.
  ScreenChannel = device_.Open();
  console_.screen.Locate(1, 1);
  device_.Print(ScreenChannel, kLoadLibraryCommand, false);
}

void RaceProgram::DetectVideo() {
  // The text screen's memory segment on a PC: B000 for the monochrome mode, B800 for the colour
  // modes.
  engine_.State().VideoSeg = given_.videoMode == console::kMonoTextMode ? 0xB000 : 0xB800;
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
  // An empty name just clears the screen and sends the device no command.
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
  // Told after the store, so card_ already holds the new value when the saver looks at it.
  saver_.FieldLeft();
}

std::string RaceProgram::CheckField(int formNo, int fieldNo, const std::string& editBuffer) {
  return CheckRaceField(formNo, fieldNo, editBuffer);
}

}  // namespace korvant::race
