#pragma once
// The same races fitted by R's survival::clogit, for the fit's benchmark.

#include <optional>
#include <string>
#include <vector>

#include "study/conditional_logit.h"

namespace korvant::bench {

// One row per horse: race, win (1 or 0), x1 to x8 (the shares, written so
// that R reads back exactly the single-precision values the fit reads).
void WriteRacesCsv(const study::FactorTable& table, const std::string& path);

// The races without a dead heat for first: the outside fit takes no weights,
// so both fits are compared on these alone.
study::FactorTable WithoutDeadHeats(const study::FactorTable& table);

struct ClogitFit {
  study::Coefficients coefficients{}, standardErrors{};
  double seconds = 0;
  int iterations = 0;
  double logLikelihood = 0;
};

// Runs the program with its arguments, without a shell; true when it ends with 0.
bool Run(const std::vector<std::string>& argv);

// Runs `rscript` on the R script and reads what it wrote; nullopt (with the
// reason on stderr) when R fails.
std::optional<ClogitFit> RunClogit(const std::string& rscript, const std::string& script,
                                   const std::string& racesCsv, const std::string& outCsv);

}  // namespace korvant::bench
