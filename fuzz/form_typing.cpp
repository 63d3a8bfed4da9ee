#include "form_typing.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/headless.h"
#include "program/race_program.h"
#include "program_run.h"
#include "store/store_keeper.h"

namespace korvant::fuzz {
namespace {

// A value for a field, and whether the form refuses it.
struct Value {
  std::string text;
  bool refused = false;
};

const std::vector<Value> kDates{{"06/14/91"},       {"12/31/99"},       {"  /  /  "},
                                {"13/32/91", true}, {"02/29/00", true}, {"00/00/00", true}};
const std::vector<Value> kTracks{{"Santa Anita Park"}, {"del mar"}, {"=HYPERLINK(1)"}, {""}};
const std::vector<Value> kRaceNumbers{{"7"}, {"07"}, {"12"}, {""}};
const std::vector<Value> kHorseCounts{{"3"},        {"1"},        {"13"},     {"14", true},
                                      {"99", true}, {"-5", true}, {"0", true}};
const std::vector<Value> kNames{{"Blue Shoe"}, {"Blue"}, {"Black Magic"},
                                {"blue shoe"}, {"-1"},   {""}};
const std::vector<Value> kRatings{{"5"}, {"12"}, {"-9"}, {"99"}, {"0"}, {"-10", true}};

class Typist {
 public:
  Typist(console::ScriptedKeyboard& keys, FuzzBytes& bytes) : keys_(keys), bytes_(bytes) {}

  // Types a value into the field the cursor is on and leaves it; a refused
  // value is then rubbed out and a good one typed (the first of the table).
  void Field(const std::vector<Value>& values, bool fills = false) {
    const Value& value = bytes_.Pick(values);
    Type(value.text, fills);
    if (!value.refused) return;
    for (std::size_t k = 0; k < value.text.size(); ++k) keys_.AddNamed("Backspace");
    Type(values.front().text, fills);
  }

  void Race() {
    Field(kDates, true);  // a full date moves on by itself
    Field(kTracks);
    Field(kRaceNumbers);
    Field(kHorseCounts);
    for (int horse = 0; horse < 13; ++horse) Field(kNames);
    const std::size_t ratings = 8 * (1 + bytes_.Choose(3));
    for (std::size_t k = 0; k < ratings; ++k) Field(kRatings);
  }

 private:
  void Type(const std::string& text, bool fills) {
    keys_.AddText(text);
    if (!fills) keys_.AddNamed("Enter");
  }

  console::ScriptedKeyboard& keys_;
  FuzzBytes& bytes_;
};

// Thrown from the key wait to stop the run dead.
struct Killed {};

// How the run ends after the race: F10 ranks it, Esc leaves the form.
const std::vector<std::vector<std::string>> kEndings{{"F10"}, {"Esc", "Esc"}, {"F1"}, {}};

}  // namespace

FormOutcome TypeRace(const std::string& storePath, const std::optional<store::SavedRace>& race,
                     FuzzBytes& bytes) {
  console::HeadlessConsole hc;
  console::ScreenDriver driver{hc.screen, true};
  console::ConsoleDevice device{driver};
  std::unique_ptr<store::StoreKeeper> keeper;
  if (race) {
    keeper = std::make_unique<store::StoreKeeper>(
        store::RaceStore::Open(storePath, store::RaceStore::Mode::kExisting,
                               store::kFormBusyTimeout),
        *race, storePath);
  } else {
    keeper = std::make_unique<store::StoreKeeper>(storePath);
  }
  race::RaceProgram program{hc.console, device, keeper.get()};
  if (race) program.StartFrom(race->card, race->state == store::RaceState::kRanked);
  console::ScriptedKeyboard& keys = hc.keyboard;
  if (!race) keys.AddNamed("Enter");  // past the logo
  Typist(keys, bytes).Race();
  for (const std::string& key : kEndings[bytes.Choose(kEndings.size())]) keys.AddNamed(key);
  // 0: to the end; else stopped after that many keys.
  const std::size_t killAfter = bytes.Next() % 2 == 0 ? 0 : 1 + bytes.Next() * 2;
  const std::size_t scripted = keys.Pending();
  keys.onEmpty = [&keys] {
    for (const std::string& key : ClosingKeys()) keys.Add(key);
  };
  keys.onRead = [&keys, killAfter, scripted](const std::string&) {
    if (killAfter != 0 && keys.ReadCount() >= killAfter) throw Killed{};
    if (keys.ReadCount() > scripted + kTailBound)
      throw std::runtime_error("the form does not end after its closing keys");
  };
  FormOutcome outcome;
  try {
    program.Run();
  } catch (const Killed&) {
    outcome.killed = true;
    return outcome;
  }
  keeper->Finish();
  outcome.closingLine = keeper->ClosingLine();
  return outcome;
}

}  // namespace korvant::fuzz
