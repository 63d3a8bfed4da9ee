/*
 * Wraps Eigen's solvers for symmetric matrices, giving callers a spectrum, a solution or an
 * inverse.
 */
#include "study/dense_algebra.h"

#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>

namespace korvant::study {

Spectrum SymmetricSpectrum(const Eigen::MatrixXd& m) {
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(m);
  const Eigen::VectorXd& values = eigen.eigenvalues();  // ascending
  // The ascending order puts the smallest eigenvalue first and its eigenvector in column 0; the
  // matrix needs at least one row.
  return {values(0), values(values.size() - 1), eigen.eigenvectors().col(0)};
}

Eigen::VectorXd SolveSymmetric(const Eigen::MatrixXd& m, const Eigen::VectorXd& b) {
  return m.ldlt().solve(b);
}

Eigen::MatrixXd InverseSymmetric(const Eigen::MatrixXd& m) {
  return m.ldlt().solve(Eigen::MatrixXd::Identity(m.rows(), m.cols()));
}

}  // namespace korvant::study
