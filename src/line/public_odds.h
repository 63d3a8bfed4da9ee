#pragma once
// The public's view of a race, from the final tote odds: each betting
// interest's probability and the takeout the prices imply. Pure.

#include <optional>
#include <string>
#include <vector>

#include "race/race_run.h"

namespace korvant::line {

// A horse that runs: its row, its final odds to 1 when recorded, and its
// entry mark ("" for a horse that runs alone).
struct Runner {
  int row = 0;
  std::optional<double> odds;
  std::string entry;
};

// The horses of `rows` (those that run, in the caller's order) with the
// odds and entry marks the run records for them.
std::vector<Runner> RunnersOf(const race::RaceRun& run, const std::vector<int>& rows);

// One betting interest: a horse alone, or the horses of one entry, which are
// bet as one at one price.
struct BettingInterest {
  std::vector<int> rows;       // in the runners' order
  std::optional<double> odds;  // the interest's price, when any of its horses has one
};

// The takeout is plausible from 5 % to 40 %; outside it a price is likely
// mistyped.
inline constexpr double kLeastTakeout = 0.05;
inline constexpr double kMostTakeout = 0.40;

// The interests, in the order of their first horse among the runners.
std::vector<BettingInterest> BettingInterests(const std::vector<Runner>& runners);

// pi_e = (1/(o_e+1)) / sum over the interests of 1/(o+1), one per price given;
// the normalisation removes the takeout. Empty for no prices.
std::vector<double> PublicProbabilities(const std::vector<double>& interestOdds);

// 1 - 1 / sum of 1/(o+1) over the interests' prices.
double ImpliedTakeout(const std::vector<double>& interestOdds);
bool TakeoutPlausible(double takeout);
// "the odds imply a takeout of 45.5 %, outside 5 % to 40 %: a price may be
// mistyped", for every command that questions such prices.
std::string ImplausibleTakeoutText(double takeout);

enum class PublicVerdict {
  kGood,
  kNoRunners,
  kOddsMissing,       // a running interest has no odds: `row` is its first horse
  kEntryAtTwoPrices,  // `row` is priced apart from the first priced horse of its entry
};

struct PublicLine {
  PublicVerdict verdict = PublicVerdict::kGood;
  int row = 0;
  std::vector<BettingInterest> interests;
  std::vector<double> probabilities;  // per interest, when good
  double takeout = 0;                 // when good
  bool Good() const { return verdict == PublicVerdict::kGood; }
};

// The public's probabilities, only when every running interest has odds.
PublicLine PublicOdds(const std::vector<Runner>& runners);

}  // namespace korvant::line
