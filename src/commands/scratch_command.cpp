/*
 * Changes the scratched marks of a saved race inside a callback given to ChangeSavedRace, then
 * reports from the race that call returns. The callback resolves the horses, refuses or sorts
 * them, sets the marks and ranks again. It also fills two row lists owned by ScratchHorses, from
 * which the final line is worded.
 */
#include "commands/scratch_command.h"

#include "commands/horse_choice.h"
#include "commands/race_change.h"
#include "race/handicap.h"
#include "store/saved_ranking.h"

namespace korvant::commands {
namespace {

// Place 0 means no recorded place. The first placed horse gives the refusal; an empty string means
// none stands in the way.
std::string PlacedRefusal(const store::SavedRace& race, const std::vector<int>& rows) {
  for (const int row : rows) {
    if (race.run.Place(row) != 0)
      return HorseLabel(race.card, row) +
             " has a place in the result; record the result again without it first";
  }
  return {};
}

// The ranking the results screen would now show: the same weights, the
// scratched horses left out.
void RankAgain(store::SavedRace& race) {
  // A race that was never ranked stays unranked.
  if (!race.ranking) return;
  race.ranking = store::RankingOf(
      race::RankHorses(race.card, store::WeightsOf(*race.ranking), race.run.ScratchedRows()));
}

std::string Labels(const store::SavedRace& race, const std::vector<int>& rows) {
  std::string labels;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) labels += ", ";
    labels += HorseLabel(race.card, rows[k]);
  }
  return labels;
}

// The horses named that were never scratched run already: they are named as
// such and left as they are.
std::string DoneLine(const store::SavedRace& race, const std::vector<int>& rows,
                     const std::vector<int>& unscratched, bool undo) {
  std::string line = "Race " + std::to_string(race.id) + ": ";
  if (!rows.empty()) line += (undo ? "running again: " : "scratched: ") + Labels(race, rows);
  if (!unscratched.empty()) {
    if (!rows.empty()) line += "; ";
    line +=
        Labels(race, unscratched) + (unscratched.size() == 1 ? " was" : " were") + " not scratched";
    // With nothing changed, the line ends here and names no best horse.
    if (rows.empty()) return line + "; nothing changed";
  }
  if (race.ranking && !race.ranking->order.empty())
    line += "; best horse now " + HorseLabel(race.card, race.ranking->order[0]);
  return line;
}

}  // namespace

Outcome ScratchHorses(const ScratchRequest& request, std::ostream& out, Problems problems) {
  std::vector<int> rows, unscratched;
  const auto mark = [&](store::SavedRace& race) -> ChangeVerdict {
    HorseChoice choice = ChooseHorses(race.card, request.horses);
    if (!choice.problem.empty()) return choice.problem;
    if (!request.undo) {
      if (std::string refusal = PlacedRefusal(race, choice.rows); !refusal.empty()) return refusal;
    }
    for (const int row : choice.rows) {
      // Only undo sets horses aside. With undo on rows 2 and 5, of which only 5 is scratched, rows
      // becomes {5} and unscratched {2}. Without undo, a horse scratched earlier still goes into
      // rows and is reported as scratched.
      const bool scratched = race.run.ScratchedRows()[static_cast<std::size_t>(row)];
      (request.undo && !scratched ? unscratched : rows).push_back(row);
    }
    ChangeVerdict verdict;
    verdict.unchanged = rows.empty();
    if (verdict.unchanged) return verdict;
    // The marks must be set before RankAgain, which reads them back through ScratchedRows to leave
    // horses out.
    for (const int row : rows) race.run.SetScratched(row, !request.undo);
    RankAgain(race);
    return verdict;
  };
  const std::optional<store::SavedRace> saved =
      ChangeSavedRace(request.storePath, request.race, mark, problems);
  if (!saved) return Outcome::kFailed;
  out << DoneLine(*saved, rows, unscratched, request.undo) << '\n';
  return Outcome::kDone;
}

}  // namespace korvant::commands
