/*
 * Turns the odds of a race's runners into the public's win probabilities and the takeout those
 * odds imply. Runners sharing an entry mark are first merged into one betting interest with one
 * price, since they are bet as one. PublicOdds runs the steps in order and stops at the first
 * interest whose price is missing or contradictory, so probabilities are computed only from a
 * complete set. Judging the takeout is a separate call on the result.
 */
#include "line/public_odds.h"

#include <algorithm>

#include "text/printed.h"

namespace korvant::line {
namespace {

// Odds of 3 to 1 give 1 / 4 = 0.25, the part of the pool bet on the interest before any takeout is
// allowed for.
double Share(double odds) {
  return 1 / (odds + 1);
}

double ShareSum(const std::vector<double>& interestOdds) {
  double sum = 0;
  for (double odds : interestOdds) sum += Share(odds);
  return sum;
}

// The first horse priced apart from the first priced horse of its entry, or 0.
int PricedApart(const std::vector<Runner>& runners, const BettingInterest& interest) {
  // Needs interest.odds to be set and each row to be among runners, as both are dereferenced
  // unchecked. Horses without a price are passed over.
  for (int row : interest.rows) {
    const auto runner = std::find_if(runners.begin(), runners.end(),
                                     [row](const Runner& r) { return r.row == row; });
    if (runner->odds && *runner->odds != *interest.odds) return row;
  }
  return 0;
}

}  // namespace

std::vector<Runner> RunnersOf(const race::RaceRun& run, const std::vector<int>& rows) {
  std::vector<Runner> runners;
  runners.reserve(rows.size());
  for (int row : rows) {
    const std::optional<race::RecordedOdds>& odds = run.Odds(row);
    runners.push_back(
        {row, odds ? std::optional<double>(odds->value) : std::nullopt, run.Entry(row)});
  }
  return runners;
}

std::vector<BettingInterest> BettingInterests(const std::vector<Runner>& runners) {
  std::vector<BettingInterest> interests;
  std::vector<std::string> marks;  // each interest's entry mark, "" for a horse alone
  for (const Runner& runner : runners) {
    // An empty mark never matches, so horses without an entry stay separate interests.
    const auto same =
        runner.entry.empty() ? marks.end() : std::find(marks.begin(), marks.end(), runner.entry);
    if (same == marks.end()) {
      interests.push_back({{runner.row}, runner.odds});
      marks.push_back(runner.entry);
      continue;
    }
    // marks and interests grow together, so the position found in one is the index in the other.
    BettingInterest& interest = interests[static_cast<size_t>(same - marks.begin())];
    interest.rows.push_back(runner.row);
    if (!interest.odds) interest.odds = runner.odds;
  }
  return interests;
}

// Dividing by the sum makes the results add up to 1: odds 1, 1 and 3 give shares 0.5, 0.5 and
// 0.25, sum 1.25, hence 0.4, 0.4 and 0.2.
std::vector<double> PublicProbabilities(const std::vector<double>& interestOdds) {
  const double sum = ShareSum(interestOdds);
  std::vector<double> probabilities;
  probabilities.reserve(interestOdds.size());
  for (double odds : interestOdds) probabilities.push_back(Share(odds) / sum);
  return probabilities;
}

// The same odds 1, 1 and 3 give 1 - 1 / 1.25 = 0.2. An empty list would divide by zero; PublicOdds
// returns before that.
double ImpliedTakeout(const std::vector<double>& interestOdds) {
  return 1 - 1 / ShareSum(interestOdds);
}

bool TakeoutPlausible(double takeout) {
  return takeout >= kLeastTakeout && takeout <= kMostTakeout;
}

std::string ImplausibleTakeoutText(double takeout) {
  return text::Printed(
      "the odds imply a takeout of %.1f %%, outside %.0f %% to %.0f %%: a price may be "
      "mistyped",
      takeout * 100, kLeastTakeout * 100, kMostTakeout * 100);
}

PublicLine PublicOdds(const std::vector<Runner>& runners) {
  PublicLine line;
  line.interests = BettingInterests(runners);
  if (line.interests.empty()) {
    line.verdict = PublicVerdict::kNoRunners;
    return line;
  }
  std::vector<double> prices;
  for (const BettingInterest& interest : line.interests) {
    // Has to come before PricedApart, which reads the interest's price.
    if (!interest.odds) {
      line.verdict = PublicVerdict::kOddsMissing;
      line.row = interest.rows.front();
      return line;
    }
    // 0 means no horse differs, so row numbers must not be 0.
    if (const int apart = PricedApart(runners, interest); apart != 0) {
      line.verdict = PublicVerdict::kEntryAtTwoPrices;
      line.row = apart;
      return line;
    }
    prices.push_back(*interest.odds);
  }
  line.probabilities = PublicProbabilities(prices);
  line.takeout = ImpliedTakeout(prices);
  return line;
}

}  // namespace korvant::line
