/*
 * Lays out a finished StudyReport as plain text with aligned tables and bars. StudyText calls one
 * function per section, and they all append to the same stream, so their order there is the order
 * on the page. Columns are made by padding to fixed widths, which have to add up the same in a
 * table's heading and its rows. Figures the races could not give print as "-", and several
 * sections leave themselves out when their part of the report is empty. Sentences pass through
 * Wrapped, the one place where lines are broken.
 */
#include "study/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "text/printed.h"
#include "text/text_ops.h"

namespace korvant::study {
namespace {

// Applies to wrapped sentences. The tables keep their own widths, which are not checked against
// it.
constexpr int kLineWidth = 80;
// With the 20 columns in front of it, a full bar ends at column 60.
constexpr int kImpactBarWidth = 40;
// With the 26 columns in front of it, a full bar ends at column 70.
constexpr int kWeightBarWidth = 44;

// A figure, or "-" where the races cannot give it.
std::string Fixed(const std::optional<double>& value, int decimals) {
  if (!value) return "-";
  return text::Printed("%.*f", decimals, *value);
}

// Aligns to the right. Text already as wide as the column is returned whole, so a long figure
// pushes the row out instead of being cut. Width is counted in bytes, so text beyond ASCII would
// come out too narrow.
std::string Padded(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string Left(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

// " (95% low to high)", or nothing without an interval.
std::string Interval(const std::optional<double>& low, const std::optional<double>& high,
                     int decimals = 3) {
  // One end alone is not shown. The leading space lets callers append the result straight after a
  // figure.
  if (!low || !high) return "";
  return " (95% " + Fixed(low, decimals) + " to " + Fixed(high, decimals) + ")";
}
std::string Interval(const Returns& returns) {
  return Interval(returns.roiLow, returns.roiHigh);
}

void Header(std::ostringstream& out, const StudyReport& report) {
  out << "Study of " << text::Counted(report.races, "race") << " with a winner, "
      << text::Counted(report.starters, "starter") << '\n';
  const LeftOut& left = report.leftOut;
  out << "Left out: " << left.oneRunner << " with one running horse, " << left.negativeFactorTotal
      << " with a factor total below 0,\n          " << left.editedAfterResult
      << " edited after the result\n";
  out << "Ties at the top of the fixed ranking: " << report.tiesAtTop << " races\n";
}

// The interval takes 5 + 4 + 5 = 14 columns, the width TopPickPart gives its "95% interval"
// heading. Change the two together.
void RateLine(std::ostringstream& out, const char* what, const Rate& rate) {
  out << "  " << Left(what, 18) << Padded(Fixed(rate.rate, 3), 7) << "   "
      << Padded(Fixed(rate.low, 3), 5) << " to " << Left(Fixed(rate.high, 3), 5)
      << Padded(Fixed(rate.chance, 3), 9) << Padded(std::to_string(rate.races), 9) << "\n";
}

void TopPickPart(std::ostringstream& out, const TopPick& top) {
  out << "\nTop pick of the fixed ranking\n"
      << std::string(20, ' ') << Padded("rate", 7) << "   " << Left("95% interval", 14)
      << Padded("chance", 9) << Padded("races", 9) << "\n";
  RateLine(out, "won", top.win);
  RateLine(out, "in the first 2", top.first2);
  RateLine(out, "in the first 3", top.first3);
  out << "  return on $2 win bets: " << Fixed(top.returns.roi, 3) << " over " << top.returns.races
      << " races with a payoff\n";
  // The 2 + 22 blanks and the interval's own leading space put its bracket right under the return
  // printed above.
  if (top.returns.roiLow) out << "  " << std::string(22, ' ') << Interval(top.returns) << "\n";
}

void ByRankPart(std::ostringstream& out, const StudyReport& report) {
  out << "\nBy place in the fixed ranking   races   win rate   chance   return on $2\n";
  static const char* const kPlaces[] = {"first", "second", "third"};
  for (const RankFigures& figures : report.byRank) {
    // Keeps the index into kPlaces in range, so kPlacesUsed must not grow past the three names.
    // Other ranks are dropped without a word.
    if (figures.rank < 1 || figures.rank > kPlacesUsed) continue;
    out << "  " << Left(kPlaces[figures.rank - 1], 28)
        << Padded(std::to_string(figures.win.races), 7) << Padded(Fixed(figures.win.rate, 3), 11)
        << Padded(Fixed(figures.win.chance, 3), 9) << Padded(Fixed(figures.returns.roi, 3), 15)
        << "\n";
  }
}

void ImpactPart(std::ostringstream& out, const StudyReport& report, BarGlyphs glyphs) {
  // The scale covers at least 0 to 2, so small values do not fill the line. At 2, an impact value
  // of 1.0 draws 20 of the 40 cells; if some factor reaches 4, it draws 10.
  double largest = 2;
  for (const FactorFigures& f : report.factors)
    largest = std::max(largest, f.impactValue.value_or(0));
  out << "\nImpact values (1.0 = chance)\n"
      << std::string(19, ' ') << Padded("value", 5) << "  " << Left("95% interval", 12) << "  "
      << Padded("win rate", 8) << "  wins / races rated apart\n";
  for (int j = 0; j < kFactorCount; ++j) {
    const FactorFigures& f = report.factors[j];
    const std::string counts = text::Printed("%.1f / %d", f.topRatedWinners, f.topRated);
    // The low end stands for both: with it present, a missing high end would print as "-".
    const std::string interval =
        f.impactValueLow ? Fixed(f.impactValueLow, 2) + " to " + Fixed(f.impactValueHigh, 2) : "-";
    out << "  " << Left(kFactorNames[j], 17) << Padded(Fixed(f.impactValue, 2), 5) << "  "
        << Left(interval, 12) << "  " << Padded(Fixed(f.winRate, 3), 8) << "  " << counts << "\n";
    // Without a value the whole bar line is left out, since a bare "|" would look like an impact
    // of 0.
    if (f.impactValue)
      out << "  " << std::string(17, ' ') << "|"
          << Bar(*f.impactValue * kImpactBarWidth / largest, kImpactBarWidth, glyphs) << "\n";
  }
}

// The fitted weight rescaled to 71, when the fitted weights could be.
std::optional<double> Sum71(const FittedWeights& fitted, int factor) {
  // Empty both when no weight could be rescaled and when this factor has none, for example as a
  // copy of another; the table prints "-" either way.
  if (!fitted.weightsSum71) return std::nullopt;
  return (*fitted.weightsSum71)[static_cast<std::size_t>(factor)];
}

void FittedTable(std::ostringstream& out, const StudyReport& report) {
  const FittedWeights& fitted = report.fitted;
  out << "\nFitted weights (conditional logit)  weight     s.e.   sum 71\n";
  for (int j = 0; j < kFactorCount; ++j) {
    const std::optional<double> scaled = Sum71(fitted, j);
    out << "  " << Left(kFactorNames[j], 32) << Padded(Fixed(fitted.weights[j], 2), 8)
        << Padded(Fixed(fitted.standardErrors[j], 2), 9) << Padded(Fixed(scaled, 1), 9) << "\n";
  }
  out << "  log-likelihood " << Fixed(fitted.logLikelihood, 2) << ", pseudo R2 "
      << Fixed(fitted.pseudoR2, 3) << "\n";
}

double LargestWeight(const StudyReport& report) {
  // Sets the scale shared by all weight bars: at least 10, or the largest rescaled fitted weight
  // regardless of sign. Missing weights count as 0. The fixed weights are not looked at, so a bar
  // for a larger one is cut to full width by Bar.
  double largest = 10;
  if (report.fitted.weightsSum71)
    for (const auto& w : *report.fitted.weightsSum71)
      largest = std::max(largest, std::abs(w.value_or(0)));
  return largest;
}

void WeightBars(std::ostringstream& out, const StudyReport& report, BarGlyphs glyphs) {
  out << "\nWeights on the sum-71 scale: fixed, then fitted\n";
  // With a largest weight of 10, a cell stands for about 0.227, and a weight of 5 draws 22 of the
  // 44 cells.
  const double perCell = LargestWeight(report) / kWeightBarWidth;
  for (int j = 0; j < kFactorCount; ++j) {
    // The fixed weights are stored from index 1, while names and fitted weights start at 0.
    const double fixed = race::kFixedWeights[j + 1];
    out << "  " << Left(kFactorNames[j], 17) << Padded(Fixed(fixed, 1), 6) << " "
        << Bar(fixed / perCell, kWeightBarWidth, glyphs) << "\n";
    const std::optional<double> fitted = Sum71(report.fitted, j);
    // A missing fitted weight shows "-" with an empty bar, so the factor still takes two lines.
    out << "  " << std::string(17, ' ') << Padded(Fixed(fitted, 1), 6) << " "
        << Bar(fitted.value_or(0) / perCell, kWeightBarWidth, glyphs) << "\n";
  }
}

// The label's 2 + 14 columns match the 16 blanks that open the heading in ContendersPart, and the
// four widths after it are the same as there.
void ScaleLine(std::ostringstream& out, const char* whose, const ScaledWeights& scaled) {
  out << "  " << Left(whose, 14) << Padded(Fixed(scaled.scale, 2), 8)
      << Padded(Fixed(scaled.standardError, 2), 8) << Padded(Fixed(scaled.logLikelihood, 2), 17)
      << Padded(Fixed(scaled.pseudoR2, 3), 12) << "\n";
}

void ContendersPart(std::ostringstream& out, const StudyReport& report) {
  out << "\nOne fitted scale s on the score, P(i) ~ exp(s * score)\n"
      << std::string(16, ' ') << Padded("scale", 8) << Padded("s.e.", 8)
      << Padded("log-likelihood", 17) << Padded("pseudo R2", 12) << "\n";
  ScaleLine(out, "fixed", report.fixed);
  if (report.user) ScaleLine(out, "given", *report.user);
  out << "  a runner picked at random: log-likelihood "
      << Fixed(report.baseline.chanceLogLikelihood, 2) << "\n";
}

void DifferenceLine(std::ostringstream& out, const char* what,
                    const std::optional<Difference>& difference) {
  // No line at all without a comparison. When one exists but lacks a figure, the line is printed
  // with "-".
  if (!difference) return;
  out << "  " << what << ": " << Fixed(difference->difference, 2) << " +- "
      << Fixed(difference->standardError, 2) << "\n";
}

void CrossValidationPart(std::ostringstream& out, const CrossValidation& cv) {
  out << "\nCross-validation, " << cv.folds
      << " folds by race   held-out log-likelihood   win rate\n";
  const auto line = [&](const char* whose, const HeldOut& held) {
    out << "  " << Left(whose, 30) << Padded(Fixed(held.logLikelihood, 2), 20)
        << Padded(Fixed(held.winRate, 3), 11) << "\n";
  };
  line("fixed", cv.fixed);
  line("fitted", cv.fitted);
  // The last three rows appear only when those contenders were scored, while fixed and fitted have
  // theirs even if the figures are "-".
  if (cv.user) line("given", *cv.user);
  if (cv.publicOdds) line("public", *cv.publicOdds);
  if (cv.combined) line("combined", *cv.combined);
  out << "  fitted - fixed: " << Fixed(cv.difference, 2) << " +- "
      << Fixed(cv.differenceStandardError, 2) << "\n";
  DifferenceLine(out, "given - fixed", cv.userMinusFixed);
  DifferenceLine(out, "combined - public", cv.combinedMinusPublic);
}

void PublicPart(std::ostringstream& out, const StudyReport& report) {
  if (!report.publicOdds) return;
  const PublicFigures& figures = *report.publicOdds;
  out << "\nAgainst the public, over " << figures.races << " races with odds for every runner\n"
      << std::string(30, ' ') << Padded("log-likelihood", 17) << Padded("pseudo R2", 12) << "\n"
      << "  " << Left("a runner picked at random", 28)
      << Padded(Fixed(figures.chanceLogLikelihood, 2), 17) << "\n"
      << "  " << Left("the public's odds", 28) << Padded(Fixed(figures.logLikelihood, 2), 17)
      << Padded(Fixed(figures.pseudoR2, 3), 12) << "\n";
  // The public's rows stand on their own when no combined model was fitted.
  if (!report.combined) return;
  const CombinedFit& fit = *report.combined;
  out << "  " << Left("combined", 28) << Padded(Fixed(fit.logLikelihood, 2), 17)
      << Padded(Fixed(fit.pseudoR2, 3), 12) << "\n"
      << "  combined: alpha " << Fixed(fit.alpha, 3) << " +- " << Fixed(fit.alphaStandardError, 3)
      << " on ln p, beta " << Fixed(fit.beta, 3) << " +- " << Fixed(fit.betaStandardError, 3)
      << " on ln pi\n";
}

void CalibrationPart(std::ostringstream& out, const Calibration& calibration, int races) {
  // No bands means there is nothing to show, not even the chi-square.
  if (calibration.bands.empty()) return;
  // The title has to say whose chances were banded. With 120 combined races in a study of 300, it
  // gives the combined model 120 races and the fixed weights the other 180.
  if (calibration.combinedRaces == 0)
    out << "\nCalibration of the fixed weights' held-out chances";
  else
    out << "\nCalibration of the held-out chances: the combined model's in "
        << calibration.combinedRaces << " races,\n  the fixed weights' in "
        << races - calibration.combinedRaces;
  out << "\n  chance        horses   expected       wins   99.9% range of wins\n";
  for (const CalibrationBand& band : calibration.bands) {
    const std::string range =
        band.winsLow ? Fixed(band.winsLow, 1) + " to " + Fixed(band.winsHigh, 1) : "-";
    out << "  " << Left(text::Printed("%.2f-%.2f", band.from, band.to), 12)
        << Padded(std::to_string(band.horses), 8)
        << Padded(text::Printed("%.1f", band.expectedWins), 11)
        << Padded(text::Printed("%.1f", band.wins), 11) << "   " << range << "\n";
  }
  // The p-value is read unchecked, so it must be set whenever chi-square is. Below 0.001 it gets
  // wording of its own, because 0.0004 would print as 0.000 with three decimals.
  if (calibration.chiSquare)
    out << "  chi-square " << Fixed(calibration.chiSquare, 2) << " on "
        << calibration.degreesOfFreedom << " degrees of freedom, "
        << (*calibration.pValue < 0.001 ? std::string("p < 0.001")
                                        : "p = " + Fixed(calibration.pValue, 3))
        << "\n  (a p below 0.001 says the chances are off)\n";
}

// Each kind of bet on two lines: what was bet, then how it did.
void BetsPart(std::ostringstream& out, const StudyReport& report) {
  if (!report.overlayBets && !report.kellyBets) return;
  out << "\nHeld-out bets at the recorded odds\n";
  if (const auto& bets = report.overlayBets)
    out << "  $2 on every overlay: " << bets->bets << " bets in " << bets->races << " races\n"
        << "    return " << Fixed(bets->roi, 3) << Interval(bets->roiLow, bets->roiHigh) << "\n";
  // The wording is tied to the stake share in public_study.cpp. Log growth gets four decimals, one
  // more than the returns, here and in its interval.
  if (const auto& bets = report.kellyBets)
    out << "  a quarter of the Kelly stakes: " << bets->races << " races, return "
        << Fixed(bets->roi, 3) << "\n"
        << "    mean log growth " << Fixed(bets->meanLogGrowth, 4)
        << Interval(bets->meanLogGrowthLow, bets->meanLogGrowthHigh, 4) << "\n";
}

// The sentences under a dash, wrapped between words to the line width.
void Wrapped(std::ostringstream& out, const std::string& message) {
  // Reading word by word turns line breaks and runs of blanks in the message into single spaces.
  std::istringstream words(message);
  std::string word, line = "- ";
  while (words >> word) {
    // A size of 2 means the line holds nothing but its dash or indent, so a word longer than the
    // line is still placed and does not leave an empty line before it. The 1 is the joining space:
    // a line of 74 takes a word of 5 to reach 80, while one of 6 goes to the next line.
    if (line.size() > 2 && static_cast<int>(line.size() + 1 + word.size()) > kLineWidth) {
      out << line << "\n";
      // Two blanks, as wide as the dash, so the words of later lines sit under those of the first.
      line = "  ";
    }
    line += (line.size() > 2 ? " " : "") + word;
  }
  // The loop leaves the last line unwritten.
  out << line << "\n";
}

void VerdictsPart(std::ostringstream& out, const Verdicts& verdicts) {
  // Pointers into the report, in printing order. A new kind of verdict has to be added here to be
  // shown.
  const std::optional<Verdict>* all[] = {&verdicts.fittedVsFixed, &verdicts.userVsFixed,
                                         &verdicts.combinedVsPublic, &verdicts.overlayVsZero};
  // Looks through them all before printing, so the heading does not appear without a sentence
  // under it.
  bool any = false;
  for (const auto* verdict : all) any = any || verdict->has_value();
  if (!any) return;
  out << "\nVerdicts (told apart when a difference passes twice its standard error)\n";
  for (const auto* verdict : all)
    if (*verdict) Wrapped(out, VerdictSentence(**verdict));
}

// Messages wrapped between words to the line width, each under a dash.
void MessagesPart(std::ostringstream& out, const std::vector<std::string>& messages) {
  if (messages.empty()) return;
  out << "\n";
  for (const std::string& message : messages) Wrapped(out, message);
}

}  // namespace

// Takes a value already scaled to cells and draws its size, with the sign shown by the choice of
// glyph. ASCII bars are rounded to whole cells; Unicode bars for positive values are drawn to an
// eighth of a cell.
std::string Bar(double value, int width, BarGlyphs glyphs) {
  const bool negative = value < 0;
  // Cuts the bar at the full width, so an outsized value cannot break the layout.
  const double cells = std::min(std::abs(value), double(width));
  if (glyphs == BarGlyphs::kAscii)
    return std::string(static_cast<std::size_t>(std::lround(cells)), negative ? '-' : '#');
  std::string bar;
  if (negative) {
    // Negative bars use whole light-shaded cells, without eighths. The glyph takes several bytes,
    // so it is appended as a string instead of repeated as a char.
    for (long k = std::lround(cells); k > 0; --k) bar += "\u2591";
    return bar;
  }
  // A value of 3.3 is 26.4 eighths, rounded to 26: three full blocks and the glyph for two
  // eighths. Rounding the total first lets 2.97 become three full blocks.
  const long eighths = std::lround(cells * 8);
  for (long k = eighths / 8; k > 0; --k) bar += "\u2588";
  // Indexed by the eighths left over, from an empty string for 0 up to seven eighths. The order
  // must stay rising.
  static const char* const kPartial[] = {"",       "\u258f", "\u258e", "\u258d",
                                         "\u258c", "\u258b", "\u258a", "\u2589"};
  return bar + kPartial[eighths % 8];
}

std::string StudyText(const StudyReport& report, BarGlyphs glyphs) {
  std::ostringstream out;
  // The small-sample warning goes ahead of the figures it qualifies, and is not repeated among the
  // messages at the end.
  if (report.fewRaces) {
    Wrapped(out, "Warning: " + *report.fewRaces);
    out << "\n";
  }
  Header(out, report);
  // A study without races has no figures to tabulate, but the header still tells how many were
  // left out and the messages below are still printed.
  if (report.races > 0) {
    VerdictsPart(out, report.verdicts);
    TopPickPart(out, report.topPick);
    ByRankPart(out, report);
    ImpactPart(out, report, glyphs);
    FittedTable(out, report);
    WeightBars(out, report, glyphs);
    ContendersPart(out, report);
    PublicPart(out, report);
    CrossValidationPart(out, report.crossValidation);
    CalibrationPart(out, report.calibration, report.races);
    BetsPart(out, report);
  }
  MessagesPart(out, report.messages);
  return out.str();
}

}  // namespace korvant::study
