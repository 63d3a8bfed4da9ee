#include "study/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "text/printed.h"

namespace korvant::study {
namespace {

constexpr int kLineWidth = 80;
constexpr int kImpactBarWidth = 40;
constexpr int kWeightBarWidth = 44;

// A figure, or "-" where the races cannot give it.
std::string Fixed(const std::optional<double>& value, int decimals) {
  if (!value) return "-";
  return text::Printed("%.*f", decimals, *value);
}

std::string Padded(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string Left(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

void Header(std::ostringstream& out, const StudyReport& report) {
  out << "Study of " << report.races << " races with a winner, " << report.starters
      << " starters\n";
  const LeftOut& left = report.leftOut;
  out << "Left out: " << left.oneRunner << " with one running horse, " << left.negativeFactorTotal
      << " with a factor total below 0,\n          " << left.editedAfterResult
      << " edited after the result\n";
  out << "Ties at the top of the fixed ranking: " << report.tiesAtTop << " races\n";
}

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
  out << "  return on $2 win bets: " << Fixed(top.roi, 3) << " over " << top.racesWithPayoff
      << " races with a payoff\n";
}

void ImpactPart(std::ostringstream& out, const StudyReport& report, BarGlyphs glyphs) {
  double largest = 2;
  for (const FactorFigures& f : report.factors)
    largest = std::max(largest, f.impactValue.value_or(0));
  out << "\nImpact values (1.0 = chance)\n"
      << std::string(19, ' ') << Padded("value", 5) << "  " << Padded("win rate", 12)
      << "  wins / races rated apart\n";
  for (int j = 0; j < kFactorCount; ++j) {
    const FactorFigures& f = report.factors[j];
    const std::string counts = text::Printed("%.1f / %d", f.topRatedWinners, f.topRated);
    out << "  " << Left(kFactorNames[j], 17) << Padded(Fixed(f.impactValue, 2), 5) << "  "
        << Padded(Fixed(f.winRate, 3), 12) << "  " << counts << "\n";
    if (f.impactValue)
      out << "  " << std::string(17, ' ') << "|"
          << Bar(*f.impactValue * kImpactBarWidth / largest, kImpactBarWidth, glyphs) << "\n";
  }
}

// The fitted weight rescaled to 71, when the fitted weights could be.
std::optional<double> Sum71(const FittedWeights& fitted, int factor) {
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
  out << "  log-likelihood " << Fixed(fitted.logLikelihood, 2) << "\n";
}

double LargestWeight(const StudyReport& report) {
  double largest = 10;
  if (report.fitted.weightsSum71)
    for (const auto& w : *report.fitted.weightsSum71)
      largest = std::max(largest, std::abs(w.value_or(0)));
  return largest;
}

void WeightBars(std::ostringstream& out, const StudyReport& report, BarGlyphs glyphs) {
  out << "\nWeights on the sum-71 scale: fixed, then fitted\n";
  const double perCell = LargestWeight(report) / kWeightBarWidth;
  for (int j = 0; j < kFactorCount; ++j) {
    const double fixed = race::kFixedWeights[j + 1];
    out << "  " << Left(kFactorNames[j], 17) << Padded(Fixed(fixed, 1), 6) << " "
        << Bar(fixed / perCell, kWeightBarWidth, glyphs) << "\n";
    const std::optional<double> fitted = Sum71(report.fitted, j);
    out << "  " << std::string(17, ' ') << Padded(Fixed(fitted, 1), 6) << " "
        << Bar(fitted.value_or(0) / perCell, kWeightBarWidth, glyphs) << "\n";
  }
}

void ScaleLine(std::ostringstream& out, const char* whose, const ScaledWeights& scaled) {
  out << "  " << Left(whose, 14) << "scale " << Fixed(scaled.scale, 2) << " +- "
      << Fixed(scaled.standardError, 2) << ", log-likelihood " << Fixed(scaled.logLikelihood, 2)
      << "\n";
}

void ContendersPart(std::ostringstream& out, const StudyReport& report) {
  out << "\nOne fitted scale s on the score, P(i) ~ exp(s * score)\n";
  ScaleLine(out, "fixed", report.fixed);
  if (report.user) ScaleLine(out, "given", *report.user);
  const CrossValidation& cv = report.crossValidation;
  out << "\nCross-validation, " << cv.folds
      << " folds by race   held-out log-likelihood   win rate\n";
  const auto line = [&](const char* whose, const HeldOut& held) {
    out << "  " << Left(whose, 30) << Padded(Fixed(held.logLikelihood, 2), 20)
        << Padded(Fixed(held.winRate, 3), 11) << "\n";
  };
  line("fixed", cv.fixed);
  line("fitted", cv.fitted);
  if (cv.user) line("given", *cv.user);
  out << "  fitted - fixed: " << Fixed(cv.difference, 2) << " +- "
      << Fixed(cv.differenceStandardError, 2) << "\n";
}

// Messages wrapped between words to the line width, each under a dash.
void MessagesPart(std::ostringstream& out, const std::vector<std::string>& messages) {
  if (messages.empty()) return;
  out << "\n";
  for (const std::string& message : messages) {
    std::istringstream words(message);
    std::string word, line = "- ";
    while (words >> word) {
      if (line.size() > 2 && static_cast<int>(line.size() + 1 + word.size()) > kLineWidth) {
        out << line << "\n";
        line = "  ";
      }
      line += (line.size() > 2 ? " " : "") + word;
    }
    out << line << "\n";
  }
}

}  // namespace

std::string Bar(double value, int width, BarGlyphs glyphs) {
  const bool negative = value < 0;
  const double cells = std::min(std::abs(value), double(width));
  if (glyphs == BarGlyphs::kAscii)
    return std::string(static_cast<std::size_t>(std::lround(cells)), negative ? '-' : '#');
  std::string bar;
  if (negative) {
    for (long k = std::lround(cells); k > 0; --k) bar += "\u2591";
    return bar;
  }
  const long eighths = std::lround(cells * 8);
  for (long k = eighths / 8; k > 0; --k) bar += "\u2588";
  static const char* const kPartial[] = {"",       "\u258f", "\u258e", "\u258d",
                                         "\u258c", "\u258b", "\u258a", "\u2589"};
  return bar + kPartial[eighths % 8];
}

std::string StudyText(const StudyReport& report, BarGlyphs glyphs) {
  std::ostringstream out;
  Header(out, report);
  if (report.races > 0) {
    TopPickPart(out, report.topPick);
    ImpactPart(out, report, glyphs);
    FittedTable(out, report);
    WeightBars(out, report, glyphs);
    ContendersPart(out, report);
  }
  MessagesPart(out, report.messages);
  return out.str();
}

}  // namespace korvant::study
