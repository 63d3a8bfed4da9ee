#pragma once
// The program's whole life: start-up, the three forms, the computation, the
// results and hard copies, and the end.

#include <optional>
#include <string>

#include "console/console.h"
#include "console/driver/console_device.h"
#include "forms/form_engine.h"
#include "forms/form_host.h"
#include "program/race_saver.h"
#include "race/handicap.h"
#include "race/race_card.h"
#include "race/race_keeper.h"

namespace korvant::race {

inline constexpr int kLogoForm = 1;  // the race form is kRaceForm, 2
inline constexpr int kResultsForm = 3;
inline constexpr int kFormCount = 3;
inline constexpr const char* kLoadLibraryCommand = "~x:l=krvt1.pak/";
inline constexpr const char* kWaitLine = "     Preparing display...        ";

class RaceProgram final : public forms::FormHost {
 public:
  // With a keeper the race is kept while it is typed (race_saver.h).
  RaceProgram(console::Console& console, console::ConsoleDevice& device,
              RaceKeeper* keeper = nullptr);

  // Runs the main sequence from start-up to the end; the cursor is then on
  // row 22, column 1.
  void Run();
  // Makes Run start from a kept race: the logo is skipped and the race form
  // opens filled with `card`.
  void StartFrom(const RaceCard& card, bool ranked);
  // Makes the ranking use these weights (their sum above 0) and leave out the
  // scratched rows; the fixed weights and every horse otherwise.
  void RankWith(const FactorWeights& weights, const RowSet& scratched);
  // A line for the message line as soon as the race form shows (a store that
  // will keep nothing typed), gone with the first key as a message is.
  void SayOnTheForm(std::string notice) { notice_ = std::move(notice); }
  // The program is ending before its time (a signal): keeps the race, with the
  // field being edited as it stands when the field's own check accepts it.
  // Done by itself when the request comes to a key wait; again, it does nothing.
  void KeepOnExit();

  void InitProgram();
  void DetectVideo();
  // Stands on row 20 while the computation runs.
  void ShowWaitLine();

  // The form table and the bindings, as the form engine asks for them.
  std::optional<forms::FormShape> SelectForm(int formNo) override;
  void ShowScreen(const std::string& name) override;
  void ClearForm(int formNo) override;
  std::string LoadFieldValue(int formNo, int fieldNo) override;
  void StoreField(int formNo, int fieldNo, const std::string& editBuffer) override;
  std::string CheckField(int formNo, int fieldNo, const std::string& editBuffer) override;

  const RaceCard& Card() const { return card_; }
  RaceCard& Card() { return card_; }
  const Handicap& Result() const { return handicap_; }
  forms::FormEngine& Engine() { return engine_; }

 private:
  bool FieldPasses(int fieldNo, const std::string& text) const;
  const RaceCard& Held();

  const console::Console& given_;
  RaceSaver saver_;
  console::Console console_;  // the given one, but its keys come through saver_
  console::ConsoleDevice& device_;
  RaceCard card_;
  Handicap handicap_;
  forms::FormEngine engine_;
  int ScreenChannel = 0;
  RaceCard held_;  // the race as it may be kept while the form is typed
  std::optional<RaceCard> startCard_;
  std::string notice_;
  FactorWeights weights_ = kFixedWeights;
  RowSet scratched_;
  bool keptOnExit_ = false;
};

}  // namespace korvant::race
