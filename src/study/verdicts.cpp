/*
 * Turns the difference between two models into a verdict, and a verdict into one English sentence.
 * JudgeContenders takes the figures from the report's cross-validation and passes them through
 * Versus, which gives no verdict when a figure is absent.
 */
#include <cmath>

#include "study/study_parts.h"
#include "text/printed.h"
#include "text/text_ops.h"

namespace korvant::study {
namespace {

constexpr double kApart = 2;  // standard errors a difference must pass to be told apart
constexpr const char* kHeldOutLikelihood = "in held-out log-likelihood";

std::optional<Verdict> Versus(const char* subject, const char* other,
                              const std::optional<Difference>& difference) {
  // The comparison itself and each of its two figures may be absent, so all three are tested
  // before the dereferences below.
  if (!difference || !difference->difference || !difference->standardError) return std::nullopt;
  return Verdict{subject,
                 other,
                 kHeldOutLikelihood,
                 difference->races,
                 *difference->difference,
                 *difference->standardError};
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::string VerdictSentence(const Verdict& verdict) {
  const double d = verdict.difference, se = verdict.standardError;
  const std::string measure = verdict.measure.empty() ? "" : " " + verdict.measure;
  // The test is strict: 3.0 +- 1.5 is not told apart, 3.1 +- 1.5 is. A difference of 0 with an
  // error of 0 also ends in the undecided sentence.
  if (std::abs(d) > kApart * se) {
    return Capitalised(verdict.subject) + (d > 0 ? " beats " : " trails ") + verdict.other +
           " by " +
           text::Printed("%.*f +- %.*f", verdict.decimals, std::abs(d), verdict.decimals, se) +
           measure + ".";
  }
  // No verb gives the direction here, so the figure keeps its sign.
  return Capitalised(verdict.subject) + " and " + verdict.other + " cannot be told apart on " +
         text::Counted(verdict.races, "race") + " (" +
         text::Printed("%+.*f +- %.*f", verdict.decimals, d, verdict.decimals, se) + measure + ").";
}

void JudgeContenders(StudyReport& report) {
  const CrossValidation& cv = report.crossValidation;
  Verdicts& verdicts = report.verdicts;
  // This difference carries no race count of its own, so the report's is used.
  if (cv.difference && cv.differenceStandardError)
    verdicts.fittedVsFixed =
        Versus("the fitted weights' model", "the fixed weights' model",
               Difference{report.races, cv.difference, cv.differenceStandardError});
  verdicts.userVsFixed =
      Versus("the given weights' model", "the fixed weights' model", cv.userMinusFixed);
}

}  // namespace korvant::study
