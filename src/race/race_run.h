#pragma once
// How a race was run: each horse's place, the winners' payoffs and the horses
// that did not run. The card, the store and the study keep this one type, and
// every per-horse value is reached by horse row, 1 to 13. Pure.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "race/race_card.h"

namespace korvant::race {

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

  bool HasPlaces() const;  // some place is recorded
  bool HasPayoff() const;  // some payoff is recorded
  // The places and payoffs forgotten; the scratches stay.
  void ClearResult();

  bool operator==(const RaceRun&) const = default;

 private:
  static std::size_t At(int row);
  std::array<std::uint8_t, kFormHorses> places_{};
  std::array<std::optional<double>, kFormHorses> payoffs_{};
  RowSet scratched_;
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
