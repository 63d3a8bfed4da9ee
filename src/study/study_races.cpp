/*
 * Turns one saved race and its result into a compact entry, appended to arrays shared by all the
 * races. AddRace ranks the card under the fixed weights without the scratched rows and numbers the
 * running horses from 0; the places, payoffs and betting interests are then all recorded in those
 * numbers instead of card rows. The ratings are appended in the same order, so a horse's number
 * also locates its ratings. A race without a winner is turned away before anything is appended.
 */
#include "study/study_races.h"

#include <algorithm>
#include <cmath>

#include "line/public_odds.h"

namespace korvant::study {
namespace {

// Running horses numbered from 0 in form order, by horse row; -1 for a row
// that did not run.
std::array<int, race::kRows> RunningIndexes(const race::Handicap& ranked,
                                            const race::RowSet& scratched) {
  // With rows 1 to 4 and row 2 scratched, rows 1, 3 and 4 get 0, 1 and 2, while row 2 stays -1.
  // Row 0 and rows past HorseCount stay -1 too.
  std::array<int, race::kRows> index{};
  index.fill(-1);
  int next = 0;
  for (int row = 1; row <= ranked.HorseCount; ++row) {
    if (!scratched[row]) index[row] = next++;
  }
  return index;
}

// Ranking counts from 1, and a lone runner has no second to compare with. The scores must be
// exactly equal.
bool TiedAtTop(const race::Handicap& ranked) {
  return ranked.PositionCount >= 2 &&
         ranked.Scores[ranked.Ranking[1]] == ranked.Scores[ranked.Ranking[2]];
}

// The running horses in finishing order, as far as they ran; the top pick's
// place and the horses sharing it.
void TakePlaces(const RaceResult& result, const std::array<int, race::kRows>& index,
                StudyRace& entry) {
  for (const int row : race::FinishingOrder(result.run)) {
    const bool ran = row >= 1 && row < race::kRows && index[row] >= 0;
    if (!ran) break;
    const int place = result.run.Place(row);
    // `placed` keeps the first three horses only, while placesKnown goes on counting past them.
    if (entry.placesKnown < kPlacesUsed)
      entry.placed[entry.placesKnown] = static_cast<std::int8_t>(index[row]);
    ++entry.placesKnown;
    // Each horse placed first sets its own bit, so a dead heat of horses 2 and 5 gives 4 + 32 =
    // 36.
    if (place == 1) entry.winners |= static_cast<std::uint16_t>(1u << index[row]);
    // Needs entry.ranked filled beforehand, which AddRace does before calling this.
    if (index[row] == entry.TopPick()) entry.topPickPlace = static_cast<std::uint8_t>(place);
  }
  // A second pass, because the top pick's place must be known before the horses sharing it can be
  // counted. With no recorded place the share stays 1.
  int share = 0;
  for (const int row : race::FinishingOrder(result.run)) {
    if (entry.topPickPlace != 0 && result.run.Place(row) == entry.topPickPlace) ++share;
  }
  entry.topPickShare = static_cast<std::uint8_t>(std::max(share, 1));
}

// The payoffs count once every winner's is known; each ranked horse's is its own.
void TakePayoffs(const RaceResult& result, const std::array<int, race::kRows>& index,
                 StudyRace& entry) {
  entry.payoffsKnown = true;
  for (const int row : race::Winners(result.run)) {
    const std::optional<double> payoff = result.run.Payoff(row);
    // One missing payoff clears the flag for good, and the amounts already stored are then zeroed
    // below: a dead heat with one payoff recorded counts as having none.
    entry.payoffsKnown = entry.payoffsKnown && payoff.has_value();
    for (int rank = 0; rank < kPlacesUsed; ++rank)
      if (payoff && index[row] == entry.ranked[rank]) entry.rankedPayoff[rank] = *payoff;
  }
  if (!entry.payoffsKnown) entry.rankedPayoff.fill(0);
}

// The race's betting interests when every running one has odds: each a
// horse alone or one entry's horses, with the payoff of the interest that won.
std::vector<PricedInterest> Interests(const RaceResult& result,
                                      const std::array<int, race::kRows>& index) {
  if (!result.run.HasOdds()) return {};
  std::vector<int> running;
  for (int row = 1; row < race::kRows; ++row)
    if (index[row] >= 0) running.push_back(row);
  const line::PublicLine prices = line::PublicOdds(line::RunnersOf(result.run, running));
  if (!prices.Good()) return {};
  std::vector<PricedInterest> interests;
  for (const line::BettingInterest& interest : prices.interests) {
    PricedInterest& priced = interests.emplace_back();
    // Read without a check of its own, so it relies on the Good() test above.
    priced.odds = *interest.odds;
    for (const int row : interest.rows) {
      priced.horses |= static_cast<std::uint16_t>(1u << index[row]);
      const std::optional<double> payoff = result.run.Payoff(row);
      // The first winning row with a payoff sets the amount; a coupled horse that also won does
      // not replace it. Rounding matters because 4.35 * 100 falls just below 435 in binary and
      // truncation would lose a cent.
      if (result.run.Place(row) == 1 && payoff && priced.payoffCents == 0)
        priced.payoffCents = static_cast<std::uint32_t>(std::llround(*payoff * 100));
    }
  }
  return interests;
}

}  // namespace

bool AddRace(StudyRaces& races, const RaceResult& result) {
  const race::Handicap ranked =
      race::RankHorses(result.card, race::kFixedWeights, result.run.ScratchedRows());
  const std::array<int, race::kRows> index = RunningIndexes(ranked, result.run.ScratchedRows());
  StudyRace entry;
  for (int rank = 0; rank < kPlacesUsed && rank < ranked.PositionCount; ++rank)
    entry.ranked[rank] = static_cast<std::int8_t>(index[ranked.Ranking[rank + 1]]);
  TakePlaces(result, index, entry);
  if (entry.winners == 0) return false;
  TakePayoffs(result, index, entry);
  entry.id = result.id;
  // Taken before this race's ratings are appended: with 160 numbers stored at eight a horse, the
  // race starts at horse 20.
  entry.firstHorse = static_cast<std::uint32_t>(races.ratings.size() / kFactorCount);
  // Must equal the number of rows the loop below appends, since Ratings() uses it to find where
  // the race ends.
  entry.horses = static_cast<std::uint8_t>(ranked.PositionCount);
  entry.tieAtTop = TiedAtTop(ranked);
  entry.editedAfterResult = result.editedAfterResult;
  // Goes through the rows as RunningIndexes does, so horse i's ratings are the i-th block of the
  // race. The card's factors count from 1, the stored ones from 0.
  for (int row = 1; row <= ranked.HorseCount; ++row) {
    if (index[row] < 0) continue;
    for (int j = 1; j <= kFactorCount; ++j) races.ratings.push_back(result.card.Ratings[row][j]);
  }
  races.races.push_back(entry);
  // Comes after push_back, as it writes to the last entry.
  PriceLastRace(races, Interests(result, index));
  return true;
}

// Needs at least one race in the list. An empty span leaves the race with a count of 0, which
// marks it as having no usable odds.
void PriceLastRace(StudyRaces& races, std::span<const PricedInterest> interests) {
  StudyRace& race = races.races.back();
  race.firstInterest = static_cast<std::uint32_t>(races.interests.size());
  race.interests = static_cast<std::uint8_t>(interests.size());
  races.interests.insert(races.interests.end(), interests.begin(), interests.end());
}

}  // namespace korvant::study
