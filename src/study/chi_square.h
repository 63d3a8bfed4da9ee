#pragma once
// The chi-square distribution's upper tail, for the calibration's test.

namespace korvant::study {

// P(X >= x) for X chi-square on `degrees` degrees of freedom (above 0).
double ChiSquareTail(double x, int degrees);

}  // namespace korvant::study
