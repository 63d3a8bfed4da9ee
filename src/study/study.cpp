/*
 * Takes a set of races through the whole study and returns one report. KeepRaces walks the races
 * in ID order, counts and drops those that cannot be studied, takes figures from the ratings as
 * typed and then turns them into shares in one table. RunStudy hands that table to the fitting,
 * cross-validation, public-odds and calibration steps, which work on the same report and must keep
 * their order, since later steps take what earlier ones return. When no race is kept, it stops
 * after the counts.
 */
#include <algorithm>
#include <numeric>

#include "study/public_study.h"
#include "study/study_parts.h"
#include "text/text_ops.h"

namespace korvant::study {
namespace {

// Factors count from 0 here. A total of exactly zero passes; only one below zero rules the race
// out.
bool HasNegativeTotal(const float* ratings, int horses) {
  for (int j = 0; j < kFactorCount; ++j) {
    if (FactorTotal(ratings, horses, j) < 0) return true;
  }
  return false;
}

// The count of the race's reason for being left out; none when it is kept.
int* LeftOutReason(const StudyRace& race, const float* ratings, LeftOut& leftOut) {
  // The first match decides, so a race counts under one reason only: an edited race with a single
  // runner goes to oneRunner, and its ID is not listed among the edited ones.
  if (race.horses < 2) return &leftOut.oneRunner;
  if (HasNegativeTotal(ratings, race.horses)) return &leftOut.negativeFactorTotal;
  if (race.editedAfterResult) return &leftOut.editedAfterResult;
  return nullptr;
}

// Sorts positions and leaves the races where they are; races with equal IDs keep their input
// order.
std::vector<std::size_t> IdOrder(const std::vector<StudyRace>& races) {
  std::vector<std::size_t> order(races.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return races[a].id < races[b].id; });
  return order;
}

// The ratings can become shares in place when the races lie in the array in
// ID order, each after the one before: every race then moves only forward.
bool InArrayOrder(const std::vector<StudyRace>& races, const std::vector<std::size_t>& order) {
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (races[order[k]].firstHorse < races[order[k - 1]].firstHorse) return false;
  }
  return true;
}

// Every contender's log-likelihood beside picking a runner at random.
void Compare(StudyReport& report, double chance) {
  report.baseline.chanceLogLikelihood = chance;
  report.fitted.pseudoR2 = PseudoR2(report.fitted.logLikelihood, chance);
  report.fixed.pseudoR2 = PseudoR2(report.fixed.logLikelihood, chance);
  if (report.user) report.user->pseudoR2 = PseudoR2(report.user->logLikelihood, chance);
}

}  // namespace

std::string BringBackEdited(const LeftOut& left) {
  constexpr std::size_t kIdsNamed = 10;
  const std::vector<std::int64_t>& ids = left.editedIds;
  std::string named;
  for (std::size_t k = 0; k < ids.size() && k < kIdsNamed; ++k)
    named += (k == 0 ? "" : ", ") + std::to_string(ids[k]);
  // With 12 IDs, the first ten are named and " and 2 more" follows.
  if (ids.size() > kIdsNamed) named += " and " + std::to_string(ids.size() - kIdsNamed) + " more";
  const bool one = ids.size() == 1;
  return std::to_string(ids.size()) + (one ? " race was" : " races were") +
         " changed after the result and " + (one ? "is" : "are") + " left out (" +
         (one ? "race " : "races ") + named +
         "): record each result again to study it (korvant finish ID HORSE...)";
}

KeptRaces KeepRaces(StudyRaces&& input, StudyReport& report) {
  const std::vector<std::size_t> order = IdOrder(input.races);
  KeptRaces kept;
  FactorTable& table = kept.table;
  const bool inPlace = InArrayOrder(input.races, order);
  if (inPlace) table.shares = std::move(input.ratings);
  // Once moved, the typed ratings live in table.shares, so the loop must read them through this
  // reference and not through input.ratings.
  const std::vector<float>& typed = inPlace ? table.shares : input.ratings;
  std::size_t written = 0;
  table.start.push_back(0);
  for (const std::size_t k : order) {
    const StudyRace& race = input.races[k];
    const float* ratings = typed.data() + std::size_t{race.firstHorse} * kFactorCount;
    if (int* reason = LeftOutReason(race, ratings, report.leftOut)) {
      ++*reason;
      if (reason == &report.leftOut.editedAfterResult) report.leftOut.editedIds.push_back(race.id);
      continue;
    }
    CountTopPick(race, report);
    // Has to come before ShareOut: in place, `ratings` points into the very array that ShareOut
    // writes to.
    CountFactors(race, ratings, report);
    // Growing may reallocate table.shares, but `ratings` then points into input.ratings. In place
    // nothing grows during the loop, so the pointer stays valid.
    if (!inPlace) table.shares.resize(written + std::size_t{race.horses} * kFactorCount);
    ShareOut(ratings, race.horses, table.shares.data() + written);
    written += std::size_t{race.horses} * kFactorCount;
    // `start` holds one entry more than there are races: races of 8 and 6 horses give 0, 8, 14.
    table.start.push_back(static_cast<std::uint32_t>(written / kFactorCount));
    table.winners.push_back(race.winners);
    // The copy's firstHorse still counts in the input array; its position among the shares is in
    // table.start.
    kept.races.push_back(race);
  }
  // In place, races left out leave stale ratings past `written`. They must go, because RunStudy
  // derives the starters from this size.
  table.shares.resize(written);  // no shrink_to_fit: it would copy the whole array
  return kept;
}

StudyReport RunStudy(StudyRaces races, const StudyOptions& options) {
  StudyReport report;
  report.userWeights = options.userWeights;
  const KeptRaces kept = KeepRaces(std::move(races), report);
  report.races = static_cast<int>(kept.table.Races());
  report.starters = static_cast<int>(kept.table.shares.size() / kFactorCount);
  FinishCounts(report);
  if (!report.leftOut.editedIds.empty()) report.messages.push_back(BringBackEdited(report.leftOut));
  if (report.races == 0) {
    report.messages.push_back("no race has a result yet");
    return report;
  }
  if (report.races < kFewRaces)
    report.fewRaces = "only " + text::Counted(report.races, "race") +
                      " with a winner: the figures are too few to trust";
  const Fits fits = FitWeights(kept.table, options, report);
  // Each horse's held-out chance under the fixed weights; where a race has
  // the combined model's held-out chances, those take their place.
  std::vector<double> heldOutChances = CrossValidate(kept.table, fits, options, report);
  // KeepRaces moves out the ratings at most, so the interests are still whole here, and the kept
  // races' firstInterest still points into them.
  const int combinedRaces = StudyAgainstPublic(kept, races.interests, report, heldOutChances);
  report.calibration = Calibrate(kept.table, heldOutChances, combinedRaces);
  Compare(report, ChanceLogLikelihood(kept.table));
  JudgeContenders(report);
  return report;
}

}  // namespace korvant::study
