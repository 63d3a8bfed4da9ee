#include "commands/list_lines.h"

#include <cmath>
#include <cstdio>

#include "card/formula_guard.h"
#include "race/printout.h"
#include "store/save_time.h"
#include "text/printed.h"

namespace korvant::commands {
namespace {

constexpr std::size_t kTrackWidth = 16;

std::string HorsesText(float count) {
  return std::to_string(static_cast<long>(std::lround(count)));
}

std::string ScoreText(const std::optional<float>& score) {
  return score ? race::ShownScore(*score) : std::string();
}

std::string Columns(const std::string& id, const std::string& saved, const std::string& date,
                    const std::string& track, const std::string& number, const std::string& horses,
                    const std::string& state, const std::string& best, const std::string& score) {
  std::string text = text::Printed("%4s %-11s %-8s %-16s %-2s %2s %-6s %-17s %5s", id.c_str(),
                                   saved.c_str(), date.c_str(), track.c_str(), number.c_str(),
                                   horses.c_str(), state.c_str(), best.c_str(), score.c_str());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

std::string ShortSaveTime(const std::string& lastSaved, std::chrono::system_clock::time_point now) {
  const std::string year = store::FormatSaveTime(now).substr(0, 4);
  if (lastSaved.compare(0, 4, year) == 0) return lastSaved.substr(5, 11);
  return lastSaved.substr(0, 10);
}

std::string TableHeading() {
  return Columns("ID", "Saved (UTC)", "Date", "Track", "No", "Hs", "State", "Best horse", "2nd");
}

std::string TableLine(const store::RaceSummary& race, std::chrono::system_clock::time_point now) {
  const std::string id = std::to_string(race.id);
  if (race.damaged) return Columns(id, "", "", "", "", "", store::StateWord(race), "", "");
  return Columns(id, ShortSaveTime(race.lastSaved, now), race.date,
                 race.track.substr(0, kTrackWidth), race.raceNumber, HorsesText(race.horseCount),
                 store::StateWord(race), race.bestHorse, ScoreText(race.runnerUpScore));
}

std::string TsvLine(const store::RaceSummary& race) {
  const std::string id = std::to_string(race.id);
  if (race.damaged) return id + "\t\t\t\t\t\t" + store::StateWord(race) + "\t\t";
  // Texts go to spreadsheets as the cells of a card do: never as formulas.
  return id + '\t' + race.lastSaved + '\t' + race.date + '\t' + card::GuardFormula(race.track) +
         '\t' + card::GuardFormula(race.raceNumber) + '\t' + HorsesText(race.horseCount) + '\t' +
         store::StateWord(race) + '\t' + card::GuardFormula(race.bestHorse) + '\t' +
         ScoreText(race.runnerUpScore);
}

}  // namespace korvant::commands
