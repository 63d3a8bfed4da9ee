/*
 * Turns a whole race into its line of the listing. The row finders answer with a horse's row or
 * nullopt, ListedName turns that into a name, and SummaryOf joins them with the card's values.
 * ListedResult and StateWord then word the finished summary without needing the race.
 */
#include "store/race_listing.h"

#include <vector>

namespace korvant::store {

std::optional<int> ListedBestRow(const SavedRace& race) {
  if (!race.ranking || race.ranking->order.empty()) return std::nullopt;
  const int best = race.ranking->order[0];
  // ListedName indexes the names unchecked, so a row outside the form stops here.
  if (best < 1 || best > race::kFormHorses) return std::nullopt;
  return best;
}

std::optional<float> ListedRunnerUpScore(const SavedRace& race) {
  if (!race.ranking || race.ranking->order.size() < 2) return std::nullopt;
  const int second = race.ranking->order[1];
  const std::vector<float>& scores = race.ranking->scores;
  if (second < 1 || static_cast<size_t>(second) > scores.size()) return std::nullopt;
  // Scores start with row 1 at index 0: for the order 4, 2 the score is scores[1].
  return scores[static_cast<size_t>(second - 1)];
}

std::optional<int> ListedWinnerRow(const SavedRace& race) {
  const std::vector<int> winners = race::Winners(race.run);
  if (winners.empty()) return std::nullopt;
  return winners[0];
}

std::string_view ListedName(const SavedRace& race, std::optional<int> row) {
  return row ? std::string_view(race.card.HorseNames[static_cast<size_t>(*row)])
             : std::string_view();
}

RaceSummary SummaryOf(const SavedRace& race) {
  RaceSummary summary;
  summary.id = race.id;
  summary.lastSaved = race.lastSaved;
  summary.date = race.card.RaceDate;
  summary.track = race.card.TrackName;
  summary.raceNumber = race.card.RaceNumber;
  summary.horseCount = race.card.HorseCount;
  summary.state = race.state;
  summary.bestHorse = ListedName(race, ListedBestRow(race));
  summary.runnerUpScore = ListedRunnerUpScore(race);
  if (const std::optional<int> winner = ListedWinnerRow(race)) {
    summary.winner = std::string(ListedName(race, winner));
    summary.winPayoff = race.run.Payoff(*winner);
  }
  return summary;
}

std::string_view ListedResult(const RaceSummary& race) {
  if (race.winner) return *race.winner;
  // ReadSummaryRow gives a damaged race only its ID and flag, so its state tells nothing here.
  return race.state == RaceState::kRanked && !race.damaged ? kResultDue : std::string_view();
}

std::string_view StateWord(const RaceSummary& race) {
  if (race.damaged) return "damaged";
  return race.state == RaceState::kRanked ? "ranked" : "typing";
}

}  // namespace korvant::store
