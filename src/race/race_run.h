#pragma once
// How a race was run: each horse's place, the winners' payoffs, the horses
// that did not run, the final odds and the entries that ran coupled. The card,
// the store and the study keep this one type, and every per-horse value is
// reached by horse row, 1 to 13. Pure.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race/race_card.h"

namespace korvant::race {

// A horse's final tote odds: the text as typed ("7-3" stays 7-3) and its
// value to 1 by the odds rule (rules/odds.h).
struct RecordedOdds {
  std::string text;
  double value = 0;
  bool operator==(const RecordedOdds&) const = default;
};

class RaceRun {
 public:
  // 1 for a winner, 0 while unknown. Horses that finish together share a
  // place, and the next place counts them all: a dead heat for first is
  // 1, 1, 3.
  int Place(int row) const;
  void SetPlace(int row, int place);
  // A winner's $2 win payoff, the stake included; nullopt when not recorded.
  std::optional<double> Payoff(int row) const;
  void SetPayoff(int row, std::optional<double> payoff);
  bool Scratched(int row) const;
  void SetScratched(int row, bool scratched);
  const RowSet& ScratchedRows() const { return scratched_; }

  // The final odds; nullopt when not recorded.
  const std::optional<RecordedOdds>& Odds(int row) const;
  void SetOdds(int row, std::optional<RecordedOdds> odds);
  // The entry mark (rules/entry_mark.h): horses with the same mark run as one
  // betting interest; empty for a horse that runs alone.
  const std::string& Entry(int row) const;
  void SetEntry(int row, std::string mark);

  bool HasPlaces() const;   // some place is recorded
  bool HasPayoff() const;   // some payoff is recorded
  bool HasOdds() const;     // some horse's odds are recorded
  bool HasEntries() const;  // some horse carries an entry mark
  // The places and payoffs forgotten; the scratches, odds and entries stay.
  void ClearResult();

  bool operator==(const RaceRun&) const = default;

 private:
  static std::size_t At(int row);
  std::array<std::uint8_t, kFormHorses> places_{};
  std::array<std::optional<double>, kFormHorses> payoffs_{};
  RowSet scratched_;
  std::array<std::optional<RecordedOdds>, kFormHorses> odds_{};
  std::array<std::string, kFormHorses> entries_{};
};

// The horse rows placed 1, in row order.
std::vector<int> Winners(const RaceRun& run);

// The horse rows in finishing order, the winners first and horses sharing a
// place in row order, as far as the places follow on without a gap (after k
// horses at place p, place p + k).
std::vector<int> FinishingOrder(const RaceRun& run);

// The places given are a possible finish: after k horses at place p, no horse
// holds places p + 1 to p + k - 1 (1, 1, 2 is not). Returns the first place
// held against that rule, or 0.
int MisplacedPlace(const RaceRun& run);

// A run of the horses in `order` (rows, each once, the winner first), each in
// a place of its own; the winner's payoff, if given. Nothing is scratched.
RaceRun RunInOrder(const std::vector<int>& order, std::optional<double> winPayoff = {});

}  // namespace korvant::race
