#pragma once
// What the saved races with a result give the line: the scale of a ranking's
// weights, the fitted weights, and how the model is weighed against the
// public, each fitted as the study fits it, on the races the study keeps.

#include <optional>
#include <string>
#include <variant>

#include "line/win_chances.h"
#include "race/handicap.h"
#include "study/conditional_logit.h"
#include "study/factor_table.h"
#include "study/study_races.h"

namespace korvant::commands {

// Below this many races with a result a fit is too unsteady to price with.
inline constexpr int kRacesForALine = 30;

struct ResultRaces {
  study::FactorTable table;
  std::vector<study::StudyRace> kept;            // the table's races, in its order
  std::vector<study::PricedInterest> interests;  // their betting interests with odds
  int Count() const { return static_cast<int>(table.Races()); }
};

// The races of the store with a result that the study keeps. Never creates
// a store: none there means no races. A store that cannot be read throws.
ResultRaces LoadResultRaces(const std::string& storePath);

// A fitted value, or why there is none, in words to show the user.
template <class Value>
using Fitted = std::variant<Value, std::string>;

// s of P(i) proportional to exp(s u_i), u_i the score of the weights divided
// by their sum.
Fitted<double> FitLineScale(const ResultRaces& races, const race::FactorWeights& weights);

// One coefficient per factor, to use directly as the linear predictor.
Fitted<study::Coefficients> FitLineCoefficients(const ResultRaces& races);

// The fitted coefficients as weights a race can be ranked with; refused when
// they do not sum above 0.
Fitted<race::FactorWeights> RankingWeightsOf(const study::Coefficients& coefficients);

// alpha and beta of the model combined with the public, once the races give
// them, p being exp(scale u) / sum exp(scale u) with u = direction . shares;
// nullopt leaves the line with the model's chances alone.
std::optional<line::PublicBlend> FitPublicBlend(const ResultRaces& races,
                                                const study::Coefficients& direction, double scale);

}  // namespace korvant::commands
