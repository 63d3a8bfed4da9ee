#pragma once
// The races a study reads, kept compact: one small entry per race and the
// running horses' eight ratings, as typed, in one single-precision array.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "race/handicap.h"
#include "race/race_card.h"
#include "race/race_run.h"

namespace korvant::study {

inline constexpr int kFactorCount = race::kFactorCount;
inline constexpr int kPlacesUsed = 3;  // the study looks at the first three places
// The most horses a studied race runs: the form's horses, each with its bit in
// a race's winners.
inline constexpr int kMostRunners = race::kFormHorses;
static_assert(kMostRunners <= 16, "a race's winners are bits of 16");

// One betting interest of a race whose every running interest has odds: a
// horse, or the horses of one entry running coupled at one price.
struct PricedInterest {
  double odds = 0;  // to 1
  // Its $2 win payoff in cents when it won and the payoff is recorded; else 0.
  std::uint32_t payoffCents = 0;
  std::uint16_t horses = 0;  // bit i: running horse i

  std::optional<double> Payoff() const {
    return payoffCents == 0 ? std::nullopt : std::optional(payoffCents / 100.0);
  }
};

struct StudyRace {
  std::int64_t id = 0;
  std::uint32_t firstHorse = 0;  // its first horse's position in StudyRaces::ratings / 8
  std::uint8_t horses = 0;       // the horses that ran
  // The horses the fixed ranking shows first, second and third (-1 past the
  // running horses); the first is the top pick.
  std::array<std::int8_t, kPlacesUsed> ranked{-1, -1, -1};
  bool tieAtTop = false;  // another horse has the top pick's score
  bool editedAfterResult = false;
  std::uint8_t placesKnown = 0;  // how many horses of the finishing order are recorded
  std::array<std::int8_t, kPlacesUsed> placed{-1, -1, -1};  // horses, the winners first
  std::uint16_t winners = 0;      // bit i: horse i won; several after a dead heat for first
  std::uint8_t topPickPlace = 0;  // 0 when not among the places recorded
  std::uint8_t topPickShare = 1;  // horses sharing that place, the top pick among them
  bool payoffsKnown = false;      // every winner's payoff is recorded
  // The $2 payoff of each of the ranked horses when it won, else 0.
  std::array<double, kPlacesUsed> rankedPayoff{};
  // Its betting interests in StudyRaces::interests; none unless every running
  // interest has odds.
  std::uint32_t firstInterest = 0;
  std::uint8_t interests = 0;

  int TopPick() const { return ranked[0]; }
};

// The horses that won: one, or the k of a dead heat for first.
inline int WinnerCount(std::uint16_t winners) {
  int count = 0;
  for (; winners != 0; winners &= static_cast<std::uint16_t>(winners - 1)) ++count;
  return count;
}
inline bool Won(std::uint16_t winners, int horse) {
  return (winners >> horse & 1u) != 0;
}

struct StudyRaces {
  std::vector<StudyRace> races;
  std::vector<float> ratings;             // kFactorCount per running horse, race after race
  std::vector<PricedInterest> interests;  // of the races with odds, race after race

  std::span<const float> Ratings(const StudyRace& race) const {
    return {ratings.data() + std::size_t{race.firstHorse} * kFactorCount,
            std::size_t{race.horses} * kFactorCount};
  }
};

// A saved race with its result, as the store and the cards give it.
struct RaceResult {
  std::int64_t id = 0;
  race::RaceCard card;
  race::RaceRun run;
  bool editedAfterResult = false;
};

// Appends the race's running horses and the top pick of the fixed ranking.
// A race without a winner among its running horses has nothing to tell and is
// not added (false). Places after the first one that did not run are unknown.
bool AddRace(StudyRaces& races, const RaceResult& result);

// Gives the race added last its betting interests, every running horse in one
// of them; the interests' first horses in running order.
void PriceLastRace(StudyRaces& races, std::span<const PricedInterest> interests);

}  // namespace korvant::study
