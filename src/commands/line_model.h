#pragma once
// The model a line prices with: which weights rank the race, how the shares
// become each running horse's chance, and how the public weighs in.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "line/win_chances.h"
#include "race/handicap.h"
#include "study/conditional_logit.h"

namespace korvant::commands {

// What the command line asks for: --weights W or fitted, --scale S.
struct ModelChoice {
  std::optional<race::FactorWeights> weights;  // none: the fixed weights
  bool fittedWeights = false;
  std::optional<double> scale;  // given by hand, above 0
};

struct LineModel {
  race::FactorWeights rankWeights = race::kFixedWeights;  // the race is ranked with these
  bool fittedWeights = false;
  // The linear predictor's weight of each share: the ranking's weights
  // divided by their sum, or the fitted coefficients themselves.
  study::Coefficients direction{};
  // s, multiplying direction . shares; none with the fitted coefficients.
  std::optional<double> scale;
  int fittedOn = 0;  // the races the scale or the coefficients were fitted on; 0: given by hand
  std::optional<line::PublicBlend> blend;
};

// The model of the choice, fitted on the saved races of the store at
// `storePath` where it needs to be (an empty path: no store, so --scale is
// needed); or why there is none.
std::variant<LineModel, std::string> ChooseModel(const ModelChoice& choice,
                                                 const std::string& storePath);

// The weights a race is ranked with for `rank` and `open`: as given, fixed,
// or fitted on the store's races; or why there are none.
std::variant<race::FactorWeights, std::string> RankingWeights(
    const std::optional<race::FactorWeights>& given, bool fitted, const std::string& storePath);

// The model's chance of each running horse, in the order of `rows` (every
// running row of the card, once).
std::vector<double> HorseChances(const LineModel& model, const race::RaceCard& card,
                                 const race::RowSet& scratched, const std::vector<int>& rows);

}  // namespace korvant::commands
