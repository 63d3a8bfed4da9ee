/*
 * Turns the figures of one benchmark run into a Markdown section and puts it into the results
 * file. ResultsSection joins the run's facts, the coefficient table, the blend table and the
 * times, and does without the clogit parts when R gave no fit. The goals and the tolerance are
 * constants used both for the printed limit and for the verdict beside it, so the two agree.
 * ReplaceSection finds an earlier section by its exact heading, which lets a repeated run
 * overwrite its old figures.
 */
#include "results_section.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "../stats.h"
#include "study/study_report.h"

namespace korvant::bench {
namespace {

// ReplaceSection searches for this exact text. After a change here, a section under the old
// wording stays in the file and the new one is appended.
constexpr const char* kHeading = "## Study: the fit beside survival::clogit, the whole study";
constexpr double kTolerance = 1e-6;
constexpr double kFitSpeedGoal = 20;     // times faster than clogit
constexpr double kStudyGoalSeconds = 2;  // the whole study of 100,000 races
constexpr double kMemoryGoalMiB = 64;
constexpr double kPricedMemoryGoalMiB = 96;  // the whole study with odds

// The format must consume exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Met(bool met) {
  return met ? "yes" : "no";
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return text;
}

// The machine's load when the section is written: the times are wall-clock,
// and other work on the machine lengthens them.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  // A system without this file, or with other contents, still gets its section.
  if (!(in >> one >> five >> fifteen)) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f, %.2f, %.2f", one, five, fifteen);
  return text;
}

// Reads bench.clogit without a test, so call it only when there is a fit, as ResultsSection does.
// The allowed column repeats the limit of WithinTolerance: a clogit coefficient of 5 with standard
// error 0.5 allows 5.00e-06, one of 0.001 with the same error 5.00e-07.
std::string CoefficientTable(const FitBench& bench) {
  std::string out =
      "| factor | model | korvant | clogit | korvant s.e. | clogit s.e. | difference | allowed | "
      "within |\n"
      "| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
  for (int j = 0; j < study::kFactorCount; ++j) {
    const double ours = bench.fit.coefficients[j];
    const double theirs = bench.clogit->coefficients[j], se = bench.clogit->standardErrors[j];
    out += "| " + std::string(study::kFactorNames[j]) + " | " + Format("%g", bench.model[j]) +
           " | " + Format("%.10f", ours) + " | " + Format("%.10f", theirs) + " | " +
           Format("%.6f", bench.fit.standardErrors[j]) + " | " + Format("%.6f", se) + " | " +
           Format("%.2e", std::abs(ours - theirs)) + " | " +
           Format("%.2e", kTolerance * std::max(std::abs(theirs), se)) + " | " +
           Met(WithinTolerance(ours, theirs, se)) + " |\n";
  }
  return out;
}

// The whole study of the same number of races, each with odds: the public's
// figures, the combined model and its held-out folds, the bets.
std::string PricedTimeRows(const FitBench& bench) {
  // These rows carry no table header because TimeTable appends them to its own; they must keep its
  // four columns.
  const double study = Median(bench.pricedStudySeconds);
  const double mib = double(bench.pricedRun.peakKiB) / 1024;
  std::string out = "| with odds: whole study (RunStudy), s (median of " +
                    std::to_string(bench.pricedStudySeconds.size()) + ") | " +
                    Format("%.3f", study) + " | < " + Format("%g", kStudyGoalSeconds) + " | " +
                    Met(study < kStudyGoalSeconds) + " |\n";
  out += "| with odds: whole study in a fresh process, s | " +
         Format("%.3f", bench.pricedRun.studySeconds) + " | < " + Format("%g", kStudyGoalSeconds) +
         " | " + Met(bench.pricedRun.studySeconds < kStudyGoalSeconds) + " |\n";
  // Memory goals include the limit while time goals don't: 98304 KiB is 96.0 MiB and still passes,
  // but a study of exactly 2 s fails.
  out += "| with odds: peak memory of that process (VmHWM), MiB | " + Format("%.1f", mib) +
         " | <= " + Format("%g", kPricedMemoryGoalMiB) + " | " + Met(mib <= kPricedMemoryGoalMiB) +
         " |\n";
  return out;
}

std::string TimeTable(const FitBench& bench) {
  const double fit = Median(bench.fitSeconds);
  const double study = Median(bench.studySeconds);
  const double mib = double(bench.run.peakKiB) / 1024;
  std::string out = "| measure | value | goal | met |\n| --- | --- | --- | --- |\n";
  // No goal is set for this row; the empty cells keep the table's shape.
  out += "| korvant fit alone, s (median of " + std::to_string(bench.fitSeconds.size()) + ") | " +
         Format("%.3f", fit) + " | |  |\n";
  if (bench.clogit) {
    out += "| clogit fit, s (system.time around clogit) | " +
           Format("%.3f", bench.clogit->seconds) + " | |  |\n";
    // The verdict uses the unrounded ratio: 2 s against 0.05 s is 40.0 and passes, while 19.96
    // prints as 20.0 and still gets a no.
    out += "| clogit / korvant | " + Format("%.1f", bench.clogit->seconds / fit) +
           " | >= " + Format("%g", kFitSpeedGoal) + " | " +
           Met(bench.clogit->seconds / fit >= kFitSpeedGoal) + " |\n";
  }
  out += "| whole study (RunStudy), s (median of " + std::to_string(bench.studySeconds.size()) +
         ") | " + Format("%.3f", study) + " | < " + Format("%g", kStudyGoalSeconds) + " | " +
         Met(study < kStudyGoalSeconds) + " |\n";
  out += "| whole study in a fresh process, s | " + Format("%.3f", bench.run.studySeconds) +
         " | < " + Format("%g", kStudyGoalSeconds) + " | " +
         Met(bench.run.studySeconds < kStudyGoalSeconds) + " |\n";
  out += "| races made and ranked into the compact list, s | " +
         Format("%.3f", bench.run.makeSeconds) + " | |  |\n";
  out += "| peak memory of that process (VmHWM), MiB | " + Format("%.1f", mib) +
         " | <= " + Format("%g", kMemoryGoalMiB) + " | " + Met(mib <= kMemoryGoalMiB) + " |\n";
  return out + PricedTimeRows(bench);
}

std::string FitFacts(const FitBench& bench) {
  std::string out = "- races: " + std::to_string(bench.run.races) + ", starters " +
                    std::to_string(bench.run.starters) + "\n";
  out += "- korvant: " + std::to_string(bench.fit.iterations) + " Newton steps, log-likelihood " +
         Format("%.10f", bench.fit.logLikelihood) + "\n";
  if (bench.clogit)
    out += "- clogit: " + std::to_string(bench.clogit->iterations) +
           " iterations, log-likelihood " + Format("%.10f", bench.clogit->logLikelihood) + "\n";
  else
    out += "- clogit: did not run (see the benchmark's output)\n";
  return out;
}

// Where the next heading of level 1 or 2 begins (its line's newline before it).
std::size_t NextHeading(const std::string& text, std::size_t from) {
  // find returns npos, the largest size_t, when there is no match, so the minimum picks whichever
  // heading exists and is npos only if both are absent. Deeper headings such as "### " match
  // neither pattern and stay part of the section.
  const std::size_t one = text.find("\n# ", from), two = text.find("\n## ", from);
  return std::min(one, two);
}

}  // namespace

// Taking the larger of coefficient and standard error keeps a coefficient near 0 from demanding
// near-exact equality: 0 with standard error 0.05 still allows 5e-8. A NaN on either side of the
// difference makes the comparison false, hence not within.
bool WithinTolerance(double ours, double theirs, double theirSe) {
  return std::abs(ours - theirs) <= kTolerance * std::max(std::abs(theirs), theirSe);
}

// Needs bench.clogit to hold a fit; callers test that first.
bool AllWithinTolerance(const FitBench& bench) {
  for (int j = 0; j < study::kFactorCount; ++j) {
    if (!WithinTolerance(bench.fit.coefficients[j], bench.clogit->coefficients[j],
                         bench.clogit->standardErrors[j]))
      return false;
  }
  return true;
}

std::string ResultsSection(const FitBench& bench, const std::string& commit) {
  std::string out = std::string(kHeading) + "\n\nWritten by `scripts/bench_study.sh`; see " +
                    "bench/README.md.\n\n- date: " + UtcNow() + "\n- commit: " + commit +
                    "\n- load average (1, 5, 15 minutes) when written: " + LoadAverage() + " on " +
                    std::to_string(std::thread::hardware_concurrency()) + " cores\n";
  out += FitFacts(bench) + "\n";
  // Skipped without a fit, since the table has nothing to compare; FitFacts then says that clogit
  // did not run.
  if (bench.clogit) out += CoefficientTable(bench) + "\n";
  out += BlendTable(bench.blend) + "\n";
  return out + TimeTable(bench);
}

void ReplaceSection(const std::string& path, const std::string& section) {
  std::ifstream in(path);
  std::stringstream whole;
  // The whole file is read before the output stream below truncates it. A missing file reads as
  // empty, and the section becomes its entire text.
  whole << in.rdbuf();
  std::string text = whole.str();
  // The added newline demands the full heading line, so a longer heading that begins with the same
  // words is not taken for this one.
  const std::size_t start = text.find(std::string(kHeading) + "\n");
  if (start == std::string::npos) {
    // Text ending in a single newline gets a second, which leaves a blank line before the appended
    // section.
    text += (text.empty() || text.ends_with("\n\n") ? "" : "\n") + section;
  } else {
    const std::size_t next = NextHeading(text, start + 1);
    // NextHeading points at the newline before the heading, so one is added to stop right at its
    // first #. The blank line there is cut away with the old section, and the replacement puts one
    // back.
    const std::size_t end = next == std::string::npos ? text.size() : next + 1;
    text.replace(start, end - start, section + (next == std::string::npos ? "" : "\n"));
  }
  std::ofstream(path) << text;
}

}  // namespace korvant::bench
