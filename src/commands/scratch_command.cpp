#include "commands/scratch_command.h"

#include "commands/horse_choice.h"
#include "commands/race_change.h"
#include "race/handicap.h"

namespace korvant::commands {
namespace {

std::string PlacedRefusal(const store::SavedRace& race, const std::vector<int>& rows) {
  for (const int row : rows) {
    if (race.result.place[static_cast<std::size_t>(row)] != 0)
      return HorseLabel(race.card, row) +
             " has a place in the result; record the result again without it first";
  }
  return {};
}

// The ranking the results screen would now show: the same weights, the
// scratched horses left out.
void RankAgain(store::SavedRace& race) {
  if (!race.ranking) return;
  store::SavedRanking& ranking = *race.ranking;
  race::FactorWeights weights{};
  for (int f = 1; f <= race::kFactorCount; ++f)
    weights[static_cast<std::size_t>(f)] = ranking.weights[static_cast<std::size_t>(f - 1)];
  const race::Handicap result = race::RankHorses(race.card, weights, race.scratched);
  ranking.scores.clear();
  ranking.order.clear();
  for (int row = 1; row <= result.HorseCount; ++row)
    ranking.scores.push_back(result.Scores[static_cast<std::size_t>(row)]);
  for (int k = 1; k <= result.PositionCount; ++k)
    ranking.order.push_back(result.Ranking[static_cast<std::size_t>(k)]);
}

std::string DoneLine(const store::SavedRace& race, const std::vector<int>& rows, bool undo) {
  std::string line =
      "Race " + std::to_string(race.id) + (undo ? ": running again: " : ": scratched: ");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) line += ", ";
    line += HorseLabel(race.card, rows[k]);
  }
  if (race.ranking && !race.ranking->order.empty())
    line += "; best horse now " + HorseLabel(race.card, race.ranking->order[0]);
  return line;
}

}  // namespace

int ScratchHorses(const ScratchRequest& request, std::ostream& out, std::ostream& err) {
  std::vector<int> rows;
  const auto mark = [&](store::SavedRace& race) {
    HorseChoice choice = ChooseHorses(race.card, request.horses);
    if (!choice.problem.empty()) return choice.problem;
    if (!request.undo) {
      if (std::string refusal = PlacedRefusal(race, choice.rows); !refusal.empty()) return refusal;
    }
    for (const int row : choice.rows)
      race.scratched.set(static_cast<std::size_t>(row), !request.undo);
    RankAgain(race);
    rows = std::move(choice.rows);
    return std::string();
  };
  const std::optional<store::SavedRace> saved =
      ChangeSavedRace(request.storePath, request.race, mark, err);
  if (!saved) return 1;
  out << DoneLine(*saved, rows, request.undo) << '\n';
  out.flush();
  return out ? 0 : 1;
}

}  // namespace korvant::commands
