#pragma once
// The dense algebra of a Newton step over the covariates kept, on Eigen's
// matrices of dynamic size. Apart from the fit's sums so that Eigen's solvers
// are compiled on their own, beside the rest of the fit.

#include <Eigen/Core>

namespace korvant::study {

// The extreme eigenvalues of a symmetric matrix and the eigenvector of the
// smallest.
struct Spectrum {
  double smallest = 0;
  double largest = 0;
  Eigen::VectorXd flattest;
};
Spectrum SymmetricSpectrum(const Eigen::MatrixXd& m);

// m^-1 b and m^-1 for a symmetric m, by its LDLT decomposition.
Eigen::VectorXd SolveSymmetric(const Eigen::MatrixXd& m, const Eigen::VectorXd& b);
Eigen::MatrixXd InverseSymmetric(const Eigen::MatrixXd& m);

}  // namespace korvant::study
