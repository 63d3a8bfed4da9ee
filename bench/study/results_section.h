#pragma once
// The study benchmark's figures and its section of bench/RESULTS.md.

#include <optional>
#include <string>
#include <vector>

#include "blend_side.h"
#include "clogit_side.h"

namespace korvant::bench {

struct StudyRun {           // one whole study in a process of its own
  double makeSeconds = 0;   // random cards ranked and put in the compact list
  double studySeconds = 0;  // RunStudy: counts, fits, cross-validation
  long peakKiB = 0;         // VmHWM of that process
  int races = 0, starters = 0;
};

struct FitBench {
  StudyRun run;
  std::vector<double> studySeconds;  // RunStudy, repeated
  std::vector<double> fitSeconds;    // the fit alone, repeated
  study::FactorFit fit;
  std::optional<ClogitFit> clogit;
  study::Coefficients model{};
  StudyRun pricedRun;                      // the same with odds for every race
  std::vector<double> pricedStudySeconds;  // RunStudy with odds, repeated
  BlendBench blend;
};

// |korvant's - clogit's| <= 1e-6 * max(|clogit's|, its standard error).
bool WithinTolerance(double ours, double theirs, double theirSe);
bool AllWithinTolerance(const FitBench& bench);

std::string ResultsSection(const FitBench& bench, const std::string& commit);

// Puts `section` (which starts with its "## " heading) in place of the section
// with that heading in the file, or at its end.
void ReplaceSection(const std::string& path, const std::string& section);

}  // namespace korvant::bench
