/*
 * Checks korvant's fit of the combined model against an outside fit of the same data. CompareBlend
 * leaves out dead heats, fits with korvant, writes one CSV row per betting interest, runs the
 * outside script and reads its answer back. The scale has to be fitted first, because x1 in the
 * CSV is computed with it. BlendWithinTolerance and BlendTable then judge and print the result; a
 * BlendBench may lack the blend or the clogit figures, and both test for that before they use
 * them.
 */
#include "blend_side.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "clogit_side.h"
#include "study/study_parts.h"

namespace korvant::bench {
namespace {

constexpr double kTolerance = 1e-6;            // of max(|coefficient|, its standard error)
constexpr double kLikelihoodTolerance = 1e-9;  // of the log-likelihood's size

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool Within(double ours, double theirs, double theirSe) {
  return std::abs(ours - theirs) <= kTolerance * std::max(std::abs(theirs), theirSe);
}

// Purely relative, as a log-likelihood has no standard error to lean on: for -1000 the allowance
// is 1e-6.
bool LikelihoodWithin(double ours, double theirs) {
  return std::abs(ours - theirs) <= kLikelihoodTolerance * std::abs(theirs);
}

// One row per interest of the priced races: ln p is the interest's strength
// less the log of the race's total.
int WriteInterests(const study::FactorTable& table, const study::PublicTable& prices, double scale,
                   const std::string& path) {
  const study::Coefficients fixed = study::DividedWeights(race::kFixedWeights);
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) throw std::runtime_error("cannot write " + path);
  std::fputs("race,win,x1,x2\n", out);
  int rows = 0;
  for (std::size_t r = 0; r < table.Races(); ++r) {
    // A race with no interests writes no row, but r still moves on, so race numbers in the CSV may
    // have gaps.
    const int n = prices.Interests(r);
    std::vector<double> strength(static_cast<std::size_t>(n));
    double top = -INFINITY, sum = 0;
    for (int e = 0; e < n; ++e) {
      strength[e] = study::LogStrength(table, prices, r, e, fixed, scale);
      top = std::max(top, strength[e]);
    }
    // Taking off the largest strength first keeps exp from overflowing: the biggest term becomes 1
    // and the sum is at least 1. Strengths 800 and 799 give 1 + 0.3679, whose log is 0.3133, so ln
    // p is -0.3133 and -1.3133; exp(800) itself does not fit a double.
    for (int e = 0; e < n; ++e) sum += std::exp(strength[e] - top);
    // Seventeen significant digits carry a double through text unchanged, so the outside fit reads
    // the same numbers. An interest with any share of the win is written as 1.
    for (int e = 0; e < n; ++e, ++rows)
      std::fprintf(out, "%zu,%d,%.17g,%.17g\n", r + 1,
                   study::WinShare(table, prices, r, e) > 0 ? 1 : 0,
                   strength[e] - top - std::log(sum), prices.LogPublic(r, e));
  }
  // Buffered rows may reach the disk only at the close, so a full disk can show up here first.
  if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path);
  return rows;
}

// The number of cells tells the two kinds of line apart: three for a coefficient with its standard
// error, under a quoted name, and two for a single named figure. Lines of another shape are passed
// over.
void ReadLine(const std::string& line, BlendBench::Clogit& fit) {
  std::vector<std::string> cells;
  std::stringstream split(line);
  for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
  if (cells.size() == 3 && cells[0] == "\"x1\"") {
    fit.alpha = std::stod(cells[1]);
    fit.alphaSe = std::stod(cells[2]);
  } else if (cells.size() == 3 && cells[0] == "\"x2\"") {
    fit.beta = std::stod(cells[1]);
    fit.betaSe = std::stod(cells[2]);
  } else if (cells.size() == 2) {
    // Converted before the name is looked at, so any two-cell line must have a number in second
    // place or std::stod throws.
    const double value = std::stod(cells[1]);
    if (cells[0] == "seconds") fit.seconds = value;
    if (cells[0] == "iterations") fit.iterations = static_cast<int>(value);
    if (cells[0] == "loglik") fit.logLikelihood = value;
    if (cells[0] == "public") fit.publicLogLikelihood = value;
  }
}

std::string Row(const char* name, double ours, double theirs, double ourSe, double theirSe) {
  return std::string("| ") + name + " | " + Format("%.10f", ours) + " | " +
         Format("%.10f", theirs) + " | " + Format("%.6f", ourSe) + " | " + Format("%.6f", theirSe) +
         " | " + Format("%.2e", std::abs(ours - theirs)) + " | " +
         Format("%.2e", kTolerance * std::max(std::abs(theirs), theirSe)) + " | " +
         (Within(ours, theirs, theirSe) ? "yes" : "no") + " |\n";
}

}  // namespace

BlendBench CompareBlend(study::StudyRaces races, const std::string& rscript,
                        const std::string& script, const std::string& csv, const std::string& out) {
  // The outside fit weighs every winner alike: the dead heats are left out.
  for (study::StudyRace& race : races.races)
    if (study::WinnerCount(race.winners) != 1) race.interests = 0;
  // Taken out before races is moved into KeepRaces; afterwards the list could no longer be relied
  // on.
  const std::vector<study::PricedInterest> interests = std::move(races.interests);
  study::StudyReport unused;
  const study::KeptRaces kept = study::KeepRaces(std::move(races), unused);
  const study::PublicTable prices = study::PublicTableOf(kept.races, interests);
  BlendBench bench;
  bench.races = static_cast<int>(prices.pricedRaces);
  bench.korvant = study::FitBlendModel(kept.table, prices, {},
                                       study::DividedWeights(race::kFixedWeights), std::nullopt);
  bench.publicLogLikelihood = study::PublicLogLikelihood(kept.table, prices).logLikelihood;
  // Without a blend there is no scale, and so no x1 to write for the outside fit.
  if (!bench.korvant.blend) return bench;
  bench.interests = WriteInterests(kept.table, prices, bench.korvant.blend->scale, csv);
  // On failure clogit stays empty, which BlendWithinTolerance counts as not within tolerance.
  if (!Run({rscript, script, csv, out})) {
    std::cerr << "study bench: " << rscript << " " << script << " failed\n";
    return bench;
  }
  std::ifstream in(out);
  BlendBench::Clogit fit;
  for (std::string line; std::getline(in, line);) ReadLine(line, fit);
  bench.clogit = fit;
  return bench;
}

// Both coefficients and both log-likelihoods must agree. Standard errors are not compared; the
// outside ones only widen the allowance.
bool BlendWithinTolerance(const BlendBench& bench) {
  if (!bench.clogit || !bench.korvant.blend) return false;
  const BlendBench::Clogit& r = *bench.clogit;
  const study::BlendFit& fit = bench.korvant.fit;
  return Within(fit.alpha, r.alpha, r.alphaSe) && Within(fit.beta, r.beta, r.betaSe) &&
         LikelihoodWithin(bench.publicLogLikelihood, r.publicLogLikelihood) &&
         LikelihoodWithin(fit.logLikelihood, r.logLikelihood);
}

// The text ends early, with a line saying why, when either fit is absent; the table needs both.
std::string BlendTable(const BlendBench& bench) {
  std::string out = "The combined model on the races with odds (" + std::to_string(bench.races) +
                    " races without a dead heat, " + std::to_string(bench.interests) +
                    " betting interests), s fitted first:\n\n";
  if (!bench.korvant.blend) return out + "- korvant's fit did not settle\n";
  const study::BlendFit& fit = bench.korvant.fit;
  // The scale is shown but not compared, since the outside fit receives it already worked into x1.
  out += "- s " + Format("%.10f", bench.korvant.blend->scale) + ", " +
         std::to_string(fit.iterations) + " Newton steps for alpha and beta\n";
  if (!bench.clogit) return out + "- clogit: did not run (see the benchmark's output)\n";
  const BlendBench::Clogit& r = *bench.clogit;
  out += "- clogit: " + std::to_string(r.iterations) + " iterations, " + Format("%.3f", r.seconds) +
         " s\n\n";
  out +=
      "| figure | korvant | clogit | korvant s.e. | clogit s.e. | difference | allowed | within "
      "|\n| --- | --- | --- | --- | --- | --- | --- | --- |\n";
  out += Row("alpha", fit.alpha, r.alpha, fit.alphaStandardError, r.alphaSe);
  out += Row("beta", fit.beta, r.beta, fit.betaStandardError, r.betaSe);
  // Like Row, but with the two standard error columns left blank and the relative likelihood
  // tolerance in place of the coefficient one.
  const auto likelihoodRow = [&](const char* name, double ours, double theirs) {
    return std::string("| ") + name + " | " + Format("%.10f", ours) + " | " +
           Format("%.10f", theirs) + " | | | " + Format("%.2e", std::abs(ours - theirs)) + " | " +
           Format("%.2e", kLikelihoodTolerance * std::abs(theirs)) + " | " +
           (LikelihoodWithin(ours, theirs) ? "yes" : "no") + " |\n";
  };
  out += likelihoodRow("public log-likelihood", bench.publicLogLikelihood, r.publicLogLikelihood);
  out += likelihoodRow("combined log-likelihood", fit.logLikelihood, r.logLikelihood);
  return out;
}

}  // namespace korvant::bench
