#include "commands/horse_words.h"

#include <algorithm>

#include "commands/horse_choice.h"
#include "commands/store_command.h"
#include "race/handicap.h"
#include "store/race_name.h"
#include "store/race_store.h"

namespace korvant::commands {
namespace {

bool IsPlainText(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

std::string HorseWord(const race::RaceCard& card, int row) {
  const std::string rowWord = std::to_string(row);
  std::string name = card.HorseNames[static_cast<std::size_t>(row)];
  name.erase(name.find_last_not_of(' ') + 1);
  name.erase(0, name.find_first_not_of(' '));
  // A leading - is an option to the command line; a tab or a newline would
  // break the line this word is handed on.
  if (name.empty() || name[0] == '-' || !IsPlainText(name)) return rowWord;
  // Read as finish reads it, dead heats and all, the stricter of the two.
  const HorseChoice choice = ChooseHorses(card, {name}, /*deadHeats=*/true);
  return choice.problem.empty() && choice.rows == std::vector<int>{row} ? name : rowWord;
}

Outcome ListHorseWords(const HorseWordsRequest& request, std::ostream& out, Problems problems) {
  auto races = store::RaceStore::Open(request.storePath, store::RaceStore::Mode::kReadOnly,
                                      kCommandBusyTimeout);
  const std::optional<store::RaceId> id = store::RaceNamed(*races, request.race);
  const std::optional<store::SavedRace> race = id ? races->Load(*id) : std::nullopt;
  if (!race) {
    problems.Say(UnknownRace(request.race));
    return Outcome::kFailed;
  }
  const int horses = std::max(race::CountedHorses(race->card.HorseCount), 0);
  for (int row = 1; row <= horses; ++row) {
    const bool scratched = race->run.ScratchedRows()[static_cast<std::size_t>(row)];
    std::string label = HorseLabel(race->card, row);
    if (!IsPlainText(label)) label = "horse " + std::to_string(row);
    out << HorseWord(race->card, row) << '\t' << label << '\t'
        << (scratched ? "scratched" : "running") << '\n';
  }
  return Outcome::kDone;
}

}  // namespace korvant::commands
