#include <algorithm>
#include <cmath>

#include "study/chi_square.h"
#include "study/study_parts.h"

namespace korvant::study {
namespace {

// Each band's wins hold within this many standard deviations of the expected
// 99.9% of the time, so that eight bands hold together by chance most times.
constexpr double kZ999 = 3.290526731491926;

std::vector<CalibrationBand> EmptyBands() {
  std::vector<CalibrationBand> bands(kCalibrationEdges.size() - 1);
  for (std::size_t b = 0; b < bands.size(); ++b) {
    bands[b].from = kCalibrationEdges[b];
    bands[b].to = kCalibrationEdges[b + 1];
  }
  return bands;
}

// The band [from, to) of a chance; the last band holds 1 too.
std::size_t BandOf(double chance) {
  const auto above =
      std::upper_bound(kCalibrationEdges.begin() + 1, kCalibrationEdges.end() - 1, chance);
  return static_cast<std::size_t>(above - kCalibrationEdges.begin()) - 1;
}

void Count(const FactorTable& table, const std::vector<double>& chances,
           std::vector<CalibrationBand>& bands) {
  for (std::size_t r = 0; r < table.Races(); ++r) {
    const std::uint16_t winners = table.winners[r];
    const double share = 1.0 / WinnerCount(winners);
    for (int i = 0; i < table.Horses(r); ++i) {
      const double q = chances[table.start[r] + std::size_t(i)];
      CalibrationBand& band = bands[BandOf(q)];
      ++band.horses;
      band.expectedWins += q;
      band.variance += q * (1 - q);
      if (Won(winners, i)) band.wins += share;
    }
  }
}

void Test(Calibration& calibration) {
  double chiSquare = 0;
  int counted = 0;
  for (CalibrationBand& band : calibration.bands) {
    if (band.horses == 0) continue;
    const double spread = kZ999 * std::sqrt(band.variance);
    band.winsLow = std::max(0.0, band.expectedWins - spread);
    band.winsHigh = band.expectedWins + spread;
    if (!(band.variance > 0)) continue;
    const double off = band.wins - band.expectedWins;
    chiSquare += off * off / band.variance;
    ++counted;
  }
  // Every race's chances and wins both sum to 1: the bands' deviations sum to
  // 0, which takes one degree of freedom.
  calibration.degreesOfFreedom = counted - 1;
  if (calibration.degreesOfFreedom < 1) return;
  calibration.chiSquare = chiSquare;
  calibration.pValue = ChiSquareTail(chiSquare, calibration.degreesOfFreedom);
}

}  // namespace

Calibration Calibrate(const FactorTable& table, const std::vector<double>& chances,
                      int combinedRaces) {
  Calibration calibration;
  if (chances.size() * kFactorCount != table.shares.size() || table.Races() == 0)
    return calibration;
  calibration.bands = EmptyBands();
  calibration.combinedRaces = combinedRaces;
  Count(table, chances, calibration.bands);
  Test(calibration);
  return calibration;
}

}  // namespace korvant::study
