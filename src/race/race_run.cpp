/*
 * Holds what is known of a race once it was run, one value per horse row, and works out orders
 * from the places. Row numbers go through At, which turns them into array indexes and rejects
 * those outside the form. The functions after the class read the places alone, where 0 means
 * unknown, and leave the run unchanged.
 */
#include "race/race_run.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace korvant::race {

// Row 1 is index 0 and row 13 is index 12; any other row throws, in getters and setters alike.
std::size_t RaceRun::At(int row) {
  if (row < 1 || row > kFormHorses) throw std::out_of_range("horse row outside the race form");
  return static_cast<std::size_t>(row - 1);
}

int RaceRun::Place(int row) const {
  return places_[At(row)];
}

void RaceRun::SetPlace(int row, int place) {
  // Stored in one byte, so the place given must fit in 0 to 255.
  places_[At(row)] = static_cast<std::uint8_t>(place);
}

std::optional<double> RaceRun::Payoff(int row) const {
  return payoffs_[At(row)];
}

void RaceRun::SetPayoff(int row, std::optional<double> payoff) {
  payoffs_[At(row)] = payoff;
}

bool RaceRun::Scratched(int row) const {
  // The set is indexed by the row itself, as RowSet is everywhere, so the 1 that At took off is
  // added back; At is still called for its range check.
  return scratched_[At(row) + 1];
}

void RaceRun::SetScratched(int row, bool scratched) {
  scratched_.set(At(row) + 1, scratched);
}

const std::optional<RecordedOdds>& RaceRun::Odds(int row) const {
  // A reference into this run: it is valid as long as the run is, and a later SetOdds for the row
  // changes what it refers to.
  return odds_[At(row)];
}

void RaceRun::SetOdds(int row, std::optional<RecordedOdds> odds) {
  odds_[At(row)] = std::move(odds);
}

const std::string& RaceRun::Entry(int row) const {
  return entries_[At(row)];
}

void RaceRun::SetEntry(int row, std::string mark) {
  entries_[At(row)] = std::move(mark);
}

bool RaceRun::HasPlaces() const {
  return std::any_of(places_.begin(), places_.end(), [](std::uint8_t p) { return p != 0; });
}

bool RaceRun::HasPayoff() const {
  return std::any_of(payoffs_.begin(), payoffs_.end(),
                     [](const std::optional<double>& p) { return p.has_value(); });
}

bool RaceRun::HasOdds() const {
  return std::any_of(odds_.begin(), odds_.end(),
                     [](const std::optional<RecordedOdds>& o) { return o.has_value(); });
}

bool RaceRun::HasEntries() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const std::string& mark) { return !mark.empty(); });
}

void RaceRun::ClearResult() {
  places_ = {};
  payoffs_ = {};
}

std::vector<int> Winners(const RaceRun& run) {
  std::vector<int> winners;
  for (int row = 1; row <= kFormHorses; ++row) {
    if (run.Place(row) == 1) winners.push_back(row);
  }
  return winners;
}

std::vector<int> FinishingOrder(const RaceRun& run) {
  std::vector<int> order;
  for (int place = 1; place <= kFormHorses;) {
    const std::size_t before = order.size();
    for (int row = 1; row <= kFormHorses; ++row) {
      if (run.Place(row) == place) order.push_back(row);
    }
    // Nobody holds the place that should come next, so the order ends here: with places 1 and 3
    // only the winner is returned, and with no places nothing is.
    if (order.size() == before) break;
    // Skips the places a dead heat uses up: for 1, 1, 3 the first pass finds two horses and goes
    // on at 3.
    place += static_cast<int>(order.size() - before);
  }
  return order;
}

int MisplacedPlace(const RaceRun& run) {
  std::array<int, kFormHorses + 1> held{};  // held[place]: horses at that place
  for (int row = 1; row <= kFormHorses; ++row) {
    const int place = run.Place(row);
    // Unknown places and places beyond 13 are not counted, which also keeps the index inside held.
    if (place >= 1 && place <= kFormHorses) ++held[static_cast<std::size_t>(place)];
  }
  for (int place = 1; place <= kFormHorses; ++place) {
    const int shared = held[static_cast<std::size_t>(place)];
    // For 1, 1, 2 place 1 is shared by two, so place 2 must be free and is returned. With one
    // horse or none at a place the loop doesn't run. A gap, as in 1, 3, is accepted.
    for (int next = place + 1; next < place + shared && next <= kFormHorses; ++next) {
      if (held[static_cast<std::size_t>(next)] != 0) return next;
    }
  }
  return 0;
}

RaceRun RunInOrder(const std::vector<int>& order, std::optional<double> winPayoff) {
  RaceRun run;
  // The order {4, 2} gives row 4 place 1 and row 2 place 2. A row outside the form throws from
  // SetPlace.
  for (std::size_t k = 0; k < order.size(); ++k) run.SetPlace(order[k], static_cast<int>(k + 1));
  // An empty order has no winner to carry the payoff.
  if (!order.empty()) run.SetPayoff(order[0], winPayoff);
  return run;
}

}  // namespace korvant::race
