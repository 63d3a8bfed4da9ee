/*
 * Fits weights to the factors of the races, fits a scale to weights that are already set, and puts
 * the outcome into the report. FitWeights drives the work and returns the raw fits, while the
 * report gets the figures, or a message in words where a fit gave none. The weights set beforehand
 * pass through DividedWeights before their scale is fitted.
 */
#include <cmath>
#include <cstdio>

#include "race/normaliser.h"
#include "study/study_parts.h"
#include "text/printed.h"
#include "text/text_ops.h"

namespace korvant::study {
namespace {

// The name RescaleTo71, the field weightsSum71 and the message below spell this number out, so a
// change here must reach them too.
constexpr double kFixedSum = 71;

std::string Figure(double value) {
  return text::Printed("%.3g", value);
}

std::string NameList(const FactorSet& factors) {
  std::string names;
  for (int j = 0; j < kFactorCount; ++j) {
    if (!factors[j]) continue;
    names += (names.empty() ? "" : ", ") + std::string(kFactorNames[j]);
  }
  return names;
}

// A factor is left out for one of two reasons: it repeats another, named by sameAs, or it never
// differs within a race. In the first case the message names both, as the kept factor's weight
// speaks for the pair.
void ReportDropped(const FactorFit& fit, StudyReport& report) {
  for (int j = 0; j < kFactorCount; ++j) {
    if (fit.fitted[j]) continue;
    if (const int same = fit.sameAs[j]; same != kNoFactor)
      report.messages.push_back(
          "the factors " + std::string(kFactorNames[same]) + " and " + kFactorNames[j] +
          " are the same in every race: " + kFactorNames[j] + " is left out of the fit, " +
          kFactorNames[same] + "'s weight stands for both");
    else
      report.messages.push_back(std::string(kFactorNames[j]) +
                                " is the same for every horse in every race: left out of the fit");
  }
}

// Each race tells at most its horses but one apart: with fewer such horses in
// all than weights to fit, no weights can be fitted, whatever the factors do.
std::string TooFewRaces(const FactorFit& fit, const StudyReport& report) {
  const auto weights = static_cast<int>(fit.fitted.count());
  // With 10 starters in 4 races, 6 horses are left to tell apart: enough for 6 weights, too few
  // for 8.
  const int told = report.starters - report.races;
  if (told >= weights) return {};
  return "too few races for " + std::to_string(weights) +
         " weights: a fit needs as many horses beyond each race's first in all, and these races "
         "have " +
         std::to_string(told);
}

// Why a fit gave no weights, in words; empty when it did.
std::string FailedFit(const FactorFit& fit, const StudyReport& report) {
  // The shortage is looked for first, because it alone makes a fit collinear and a message blaming
  // certain factors would then mislead. With enough races, the switch below names the factors.
  if (fit.status == FitStatus::kCollinear) {
    if (std::string few = TooFewRaces(fit, report); !few.empty()) return few;
  }
  switch (fit.status) {
    case FitStatus::kConverged:
      return {};
    case FitStatus::kSeparated:
      return "the fit did not settle in " + text::Counted(fit.iterations, "iteration") +
             ": the data separate the winners (" +
             (fit.separating.any()
                  ? NameList(fit.separating) +
                        (fit.separating.count() == 1 ? " rates" : " each rate") +
                        " every winner at least as high as the other horses of its race"
                  : std::string("some factors pick them without fail")) +
             "), so no weights can be fitted";
    case FitStatus::kCollinear:
      // A condition number of 0 or less is not printed; the word "exactly" takes its place.
      return "the factors " + NameList(fit.movingTogether) + " move together (" +
             (fit.conditionNumber > 0 ? "condition number " + Figure(fit.conditionNumber)
                                      : std::string("exactly")) +
             "), so their weights cannot be told apart";
  }
  return {};
}

void RescaleTo71(const FactorFit& fit, FittedWeights& fitted, StudyReport& report) {
  // Written as a negation so that a NaN in either figure also stops the rescaling. A sum of 5 with
  // an error of 2.5 stops here too, since 5 is not above 5. Past this test the sum is positive for
  // any error of 0 or more, so dividing by it keeps each weight's sign.
  if (!(fit.sum > 2 * fit.sumStandardError)) {
    report.messages.push_back("the fitted weights' sum (" + Figure(fit.sum) +
                              ") is not above twice its standard error (" +
                              Figure(fit.sumStandardError) + "): they are not rescaled to 71");
    return;
  }
  fitted.weightsSum71.emplace();
  for (int j = 0; j < kFactorCount; ++j) {
    // A coefficient of 0.3 in a sum of 2.13 becomes 0.3 * 71 / 2.13 = 10.
    if (fit.fitted[j]) (*fitted.weightsSum71)[j] = fit.coefficients[j] * kFixedSum / fit.sum;
  }
}

// The factors left out, the iterations and the repeated factors are reported even when the fit
// fails. Weights, errors and sums are filled in only after the failure check.
void ReportFitted(const FactorFit& fit, StudyReport& report) {
  ReportDropped(fit, report);
  FittedWeights& fitted = report.fitted;
  fitted.iterations = fit.iterations;
  for (int j = 0; j < kFactorCount; ++j)
    if (fit.sameAs[j] != kNoFactor) fitted.sameAs[j] = fit.sameAs[j];
  if (const std::string failed = FailedFit(fit, report); !failed.empty()) {
    report.messages.push_back(failed);
    return;
  }
  for (int j = 0; j < kFactorCount; ++j) {
    if (!fit.fitted[j]) continue;
    fitted.weights[j] = fit.coefficients[j];
    fitted.standardErrors[j] = fit.standardErrors[j];
  }
  fitted.sum = fit.sum;
  fitted.sumStandardError = fit.sumStandardError;
  fitted.logLikelihood = fit.logLikelihood;
  RescaleTo71(fit, fitted, report);
}

// Both failures add a message and return an empty result. Equal scores are checked before the
// status, since no scale matters when the weights rank nobody.
ScaledWeights ReportScale(const ScaleFit& fit, const std::string& whose, StudyReport& report) {
  if (!fit.varies) {
    report.messages.push_back("the " + whose + " weights score every horse of every race alike");
    return {};
  }
  if (fit.status != FitStatus::kConverged) {
    report.messages.push_back("the scale of the " + whose +
                              " weights did not settle: their ranking separates the winners");
    return {};
  }
  return {fit.scale, fit.standardError, fit.logLikelihood, std::nullopt};
}

}  // namespace

Coefficients DividedWeights(const race::FactorWeights& weights) {
  Coefficients divided{};
  // The factor weights count from 1, the coefficients from 0.
  for (int j = 1; j <= kFactorCount; ++j) divided[j - 1] = weights[j];
  // The lambda must return a reference: ShareOut changes the weights in place through it.
  race::ShareOut<double>(kFactorCount, [&](int k) -> double& { return divided[k]; });
  return divided;
}

Fits FitWeights(const FactorTable& table, const StudyOptions& options, StudyReport& report) {
  // The same selection serves each fit below, so their log-likelihoods cover the same races and
  // can be compared.
  const RaceSelection all;
  Fits fits;
  fits.fitted = FitFactors(table, all);
  ReportFitted(fits.fitted, report);
  fits.fixed = FitScale(table, all, DividedWeights(race::kFixedWeights));
  report.fixed = ReportScale(fits.fixed, "fixed", report);
  if (options.userWeights) {
    fits.user = FitScale(table, all, DividedWeights(*options.userWeights));
    report.user = ReportScale(*fits.user, "given", report);
  }
  return fits;
}

}  // namespace korvant::study
