/*
 * Sets the public's odds beside the study's fixed weights and beside a blend of the two, first in
 * sample, then held out, then as bets. A PublicTable is built over the kept races and shared by
 * the steps through Priced. The in-sample fit has to run first, because its blend decides whether
 * folds are fitted at all and is where their fits start. The held-out chances then feed the
 * cross-validation, its verdict and the bets. Along the way the caller's horse chances are
 * overwritten for the races the combined model scored.
 */
#include "study/public_study.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "study/public_bets.h"
#include "study/public_blend.h"

namespace korvant::study {
namespace {

// The text report calls these stakes "a quarter" in words, so a change here needs one there too.
constexpr double kKelly = 0.25;  // the share of full Kelly the line stakes by default
// Marks an interest without a held-out chance. NaN compares unequal to itself, so it has to be
// tested with std::isnan, as Bet does.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Holds references, so the factor table and the public table must both outlive it. The divided
// weights are worked out once, when it is built.
struct Priced {
  const FactorTable& table;
  const PublicTable& prices;
  Coefficients fixed = DividedWeights(race::kFixedWeights);
};

// Leaves `whole` empty when there are too few priced races or the fit does not settle, and
// HeldOutChances then fits no fold. The public's own figures are filled in either case, since they
// need no fit.
void InSample(const Priced& priced, std::optional<Blend>& whole, StudyReport& report) {
  const PublicLikelihood likelihood = PublicLogLikelihood(priced.table, priced.prices);
  PublicFigures& figures = report.publicOdds.emplace();
  figures.races = static_cast<int>(likelihood.races);
  if (likelihood.races == 0) return;
  figures.chanceLogLikelihood = likelihood.chanceLogLikelihood;
  figures.logLikelihood = likelihood.logLikelihood;
  figures.pseudoR2 = PseudoR2(likelihood.logLikelihood, likelihood.chanceLogLikelihood);
  // With 99 priced races the message ends "99 have" and no blend is fitted; with 100 the fit goes
  // ahead.
  if (figures.races < kFewestBlendRaces) {
    report.messages.push_back(
        "the model is combined with the public's odds once " + std::to_string(kFewestBlendRaces) +
        " studied races have odds for every horse; " + std::to_string(figures.races) +
        (figures.races == 1 ? " has" : " have"));
    return;
  }
  // The scale is fitted again here, on priced races alone. The fixed weights' scale is just the
  // starting point, so report.fixed should be filled before this runs; without it the search
  // starts from 0.
  const Blend start{report.fixed.scale.value_or(0), 0, 0};
  const BlendModel model =
      FitBlendModel(priced.table, priced.prices, {}, priced.fixed, std::nullopt, start);
  if (!model.blend) {
    report.messages.push_back(
        "the fit of the fixed weights' chances to the public's did not settle: no combined model");
    return;
  }
  whole = model.blend;
  const BlendFit& fit = model.fit;
  // Measured against the same random pick as the public's pseudo R2 above, so the two can be
  // compared directly.
  report.combined =
      CombinedFit{fit.alpha,         fit.alphaStandardError,
                  fit.beta,          fit.betaStandardError,
                  fit.logLikelihood, PseudoR2(fit.logLikelihood, likelihood.chanceLogLikelihood)};
}

// Every priced race's held-out chances of its interests (NaN where it has
// none), as the race list lays the interests out.
struct HeldOutPrices {
  // Laid out like PublicTable::logPublic: interest e of race r is at first[r] + e.
  std::vector<double> chances;
  std::vector<std::uint8_t> combined;  // by race: the chances are the combined model's
};

// A race held out of a fold whose combined model was fitted: its interests'
// combined chances, and its horses' share of them by the model's chances
// within an interest.
void ScoreCombined(const Priced& priced, std::size_t race, const Blend& blend, HeldOutPrices& out,
                   std::vector<double>& horseChances) {
  const PublicTable& prices = priced.prices;
  // A view into out.chances, so CombinedChances writes the race's results in place.
  const std::span<double> chances(out.chances.data() + prices.first[race],
                                  std::size_t(prices.Interests(race)));
  CombinedChances(priced.table, prices, race, priced.fixed, blend, chances);
  out.combined[race] = 1;
  // Without horse chances from the caller there is nothing to share out, but the race still counts
  // as combined.
  if (horseChances.empty()) return;
  for (int e = 0; e < prices.Interests(race); ++e) {
    const double strength = LogStrength(priced.table, prices, race, e, priced.fixed, blend.scale);
    std::uint16_t horses = prices.Interest(race, e).horses;
    // Bit i of the mask stands for horse i of the race: 0b101 visits horses 0 and 2, and the loop
    // ends once no bits are left.
    for (int i = 0; horses != 0; ++i, horses >>= 1) {
      if ((horses & 1u) == 0) continue;
      const double own = blend.scale * Score(priced.table, race, i, priced.fixed);
      // Splits the interest's chance by model strength. Two coupled horses with exp(own) of 3 and
      // 1 share a chance of 0.4 as 0.3 and 0.1. Subtracting the logs before exp avoids dividing
      // two possibly huge numbers.
      horseChances[priced.table.start[race] + std::size_t(i)] =
          chances[e] * std::exp(own - strength);
    }
  }
}

// The fixed weights' held-out chance of each interest: the sum of its horses'.
void ScoreFixed(const Priced& priced, std::size_t race, const std::vector<double>& horseChances,
                HeldOutPrices& out) {
  // The race's chances stay NaN, and Bet passes it over.
  if (horseChances.empty()) return;
  for (int e = 0; e < priced.prices.Interests(race); ++e) {
    double sum = 0;
    std::uint16_t horses = priced.prices.Interest(race, e).horses;
    for (int i = 0; horses != 0; ++i, horses >>= 1)
      if (horses & 1u) sum += horseChances[priced.table.start[race] + std::size_t(i)];
    out.chances[priced.prices.first[race] + std::size_t(e)] = sum;
  }
}

HeldOutPrices HeldOutChances(const Priced& priced, const std::optional<Blend>& whole,
                             std::vector<double>& horseChances) {
  const FactorTable& table = priced.table;
  const PublicTable& prices = priced.prices;
  HeldOutPrices out{std::vector<double>(prices.logPublic.size(), kNone),
                    std::vector<std::uint8_t>(table.Races(), 0)};
  // Folds go by position in the whole table, not among the priced races, so the priced races may
  // fall unevenly and are counted fold by fold.
  std::array<std::size_t, kFolds> inFold{};
  for (std::size_t r = 0; r < table.Races(); ++r) inFold[r % kFolds] += prices.priced[r];
  ForEachFold([&](int fold) {
    std::optional<Blend> blend;
    // The races left to fit on must reach the minimum too: of 130 priced races with 35 in this
    // fold, 95 remain, and the fold falls back to the fixed weights. The same happens when its fit
    // does not settle.
    if (whole && prices.pricedRaces - inFold[std::size_t(fold)] >= std::size_t{kFewestBlendRaces})
      blend =
          FitBlendModel(table, prices, {kFolds, fold, false}, priced.fixed, std::nullopt, *whole)
              .blend;
    // Steps through the fold's own races, the ones its fit left out. Folds share no race, so no
    // fold overwrites another's chances.
    for (std::size_t r = std::size_t(fold); r < table.Races(); r += kFolds) {
      if (!prices.priced[r]) continue;
      if (blend)
        ScoreCombined(priced, r, *blend, out, horseChances);
      else
        ScoreFixed(priced, r, horseChances, out);
    }
  });
  return out;
}

// One race's held-out log-likelihood and top-pick win under chances q.
template <class Chance>
RaceOutcome Outcome(const Priced& priced, std::size_t race, Chance q) {
  RaceOutcome outcome;
  double top = -INFINITY;
  int atTop = 0;
  // A new highest chance resets the count to 0 and the next line counts the interest itself, so
  // chances of 0.3, 0.3 and 0.2 end with atTop at 2.
  for (int e = 0; e < priced.prices.Interests(race); ++e) {
    const double share = WinShare(priced.table, priced.prices, race, e);
    outcome.logLikelihood += share * std::log(q(e));
    if (q(e) > top) top = q(e), atTop = 0;
    atTop += q(e) == top;
  }
  // Needs its own pass, since the number of ties is known only after the first. If one of two tied
  // favourites wins alone, the outcome is half a win.
  for (int e = 0; e < priced.prices.Interests(race); ++e)
    if (q(e) == top) outcome.topPickWin += WinShare(priced.table, priced.prices, race, e) / atTop;
  return outcome;
}

// Held out, the public's chances need no fit; beside the combined model they
// are scored on the races it was scored on.
void CrossValidatePublic(const Priced& priced, const HeldOutPrices& held, StudyReport& report) {
  const PublicTable& prices = priced.prices;
  const bool anyCombined =
      std::find(held.combined.begin(), held.combined.end(), 1) != held.combined.end();
  Outcomes publicOdds, combined;
  for (std::size_t r = 0; r < priced.table.Races(); ++r) {
    // Once some race has a combined chance, the others are dropped here. Both lists then hold the
    // same races in the same order, which the comparison below relies on.
    if (!prices.priced[r] || (anyCombined && !held.combined[r])) continue;
    publicOdds.push_back(
        Outcome(priced, r, [&](int e) { return std::exp(prices.LogPublic(r, e)); }));
    const double* q = held.chances.data() + prices.first[r];
    if (held.combined[r]) combined.push_back(Outcome(priced, r, [&](int e) { return q[e]; }));
  }
  CrossValidation& cv = report.crossValidation;
  if (publicOdds.empty()) return;
  cv.publicOdds = Summed(publicOdds);
  if (combined.empty()) return;
  cv.combined = Summed(combined);
  cv.combinedMinusPublic = Compare(combined, publicOdds);
}

// What a win bet on interest e of a race collects per dollar: the recorded
// $2 payoff when there is one, else the odds, the interest's share of the
// win either way (a dead heat's recorded payoff is already its share).
double Collected(const Priced& priced, std::size_t race, int e) {
  const double share = WinShare(priced.table, priced.prices, race, e);
  // Tested before the payoff, so a losing interest collects nothing whatever is recorded for it.
  if (share == 0) return 0;
  const PricedInterest& interest = priced.prices.Interest(race, e);
  const std::optional<double> payoff = interest.Payoff();
  // A recorded $7.40 gives 3.70 per dollar. Without a payoff, odds of 2.5 give 3.50 for an
  // outright win and 1.75 for half of a dead heat.
  return payoff ? *payoff / kFlatStake : share * (interest.odds + 1);
}

// Every priced race with held-out chances, one at a time, as the bets see it.
void Bet(const Priced& priced, const HeldOutPrices& held, StudyReport& report) {
  const PublicTable& prices = priced.prices;
  OverlayBook overlays;
  KellyBook kelly(kKelly);
  std::vector<HeldOutBet> race;
  for (std::size_t r = 0; r < priced.table.Races(); ++r) {
    // Looking at the first interest is enough: a race's chances are filled all together or not at
    // all.
    if (!prices.priced[r] || std::isnan(held.chances[prices.first[r]])) continue;
    race.clear();
    for (int e = 0; e < prices.Interests(r); ++e)
      race.push_back({held.chances[prices.first[r] + std::size_t(e)], prices.Interest(r, e).odds,
                      Collected(priced, r, e)});
    overlays.Add(race);
    kelly.Add(race);
  }
  report.kellyBets = kelly.Finish();
  std::optional<double> standardError;
  const OverlayBets& bets = report.overlayBets.emplace(overlays.Finish(standardError));
  // Finish sets standardError through its argument. The verdict reads *bets.roi unchecked, so a
  // standard error must come with a return.
  if (standardError)
    report.verdicts.overlayVsZero = Verdict{"the held-out overlay bets' return",
                                            "breaking even",
                                            "on the dollar",
                                            bets.races,
                                            *bets.roi,
                                            *standardError,
                                            3};
}

// Has to follow CrossValidatePublic, which sets the difference read here.
void JudgeAgainstPublic(StudyReport& report) {
  const std::optional<Difference>& d = report.crossValidation.combinedMinusPublic;
  if (!d || !d->difference || !d->standardError) return;
  report.verdicts.combinedVsPublic =
      Verdict{"the combined model", "the public's odds", "in held-out log-likelihood", d->races,
              *d->difference,       *d->standardError};
}

}  // namespace

int StudyAgainstPublic(const KeptRaces& kept, const std::vector<PricedInterest>& interests,
                       StudyReport& report, std::vector<double>& heldOutChances) {
  const PublicTable prices = PublicTableOf(kept.races, interests);
  if (prices.pricedRaces == 0) return 0;
  const Priced priced{kept.table, prices};
  std::optional<Blend> whole;
  InSample(priced, whole, report);
  // With fewer races than folds some fold would hold none, so the study stops at the in-sample
  // figures.
  if (kept.table.Races() < std::size_t{kFolds}) return 0;
  const HeldOutPrices held = HeldOutChances(priced, whole, heldOutChances);
  CrossValidatePublic(priced, held, report);
  JudgeAgainstPublic(report);
  Bet(priced, held, report);
  int combinedRaces = 0;
  for (const std::uint8_t combined : held.combined) combinedRaces += combined;
  return combinedRaces;
}

}  // namespace korvant::study
