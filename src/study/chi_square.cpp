#include "study/chi_square.h"

#include <cmath>
#include <limits>

namespace korvant::study {
namespace {

constexpr int kMostTerms = 500;
constexpr double kTolerance = 1e-15;

// The regularised lower incomplete gamma P(a, x) by its series, for x < a + 1.
double LowerSeries(double a, double x) {
  double term = 1 / a, sum = term;
  for (int n = 1; n < kMostTerms && std::abs(term) > std::abs(sum) * kTolerance; ++n) {
    term *= x / (a + n);
    sum += term;
  }
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The regularised upper incomplete gamma Q(a, x) by its continued fraction
// (modified Lentz), for x >= a + 1.
double UpperFraction(double a, double x) {
  constexpr double kTiny = std::numeric_limits<double>::min() / kTolerance;
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int n = 1; n < kMostTerms; ++n) {
    const double an = -n * (n - a);
    b += 2;
    d = an * d + b;
    if (std::abs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::abs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double step = d * c;
    h *= step;
    if (std::abs(step - 1) < kTolerance) break;
  }
  return h * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

}  // namespace

double ChiSquareTail(double x, int degrees) {
  const double a = degrees / 2.0, half = x / 2;
  if (!(half > 0)) return 1;
  return half < a + 1 ? 1 - LowerSeries(a, half) : UpperFraction(a, half);
}

}  // namespace korvant::study
