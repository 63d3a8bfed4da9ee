/*
 * Settles which weights rank a race and how a horse's shares become its chance of winning.
 * ChooseModel either takes everything from the coefficients fitted on saved races, or starts from
 * given or fixed weights and fits just the scale when none was given; it then adds the public
 * blend, which rests on the direction and scale chosen before it. HorseChances applies that
 * direction and scale to the running horses' shares. A fit that cannot be made comes back as the
 * string of the variant, for the caller to show.
 */
#include "commands/line_model.h"

#include <algorithm>
#include <array>

#include "commands/line_fit.h"
#include "line/win_chances.h"
#include "study/factor_table.h"
#include "study/study_parts.h"

namespace korvant::commands {
namespace {

// Sets why only on failure; after false the caller may take the value with std::get.
template <class Value>
bool Failed(const Fitted<Value>& fitted, std::string& why) {
  if (const auto* problem = std::get_if<std::string>(&fitted)) why = *problem;
  return std::holds_alternative<std::string>(fitted);
}

std::variant<LineModel, std::string> FittedModel(const ResultRaces& races) {
  const Fitted<study::Coefficients> coefficients = FitLineCoefficients(races);
  std::string why;
  if (Failed(coefficients, why)) return why;
  const Fitted<race::FactorWeights> weights =
      RankingWeightsOf(std::get<study::Coefficients>(coefficients));
  // The fit itself can succeed and still give no model here, when its coefficients do not sum
  // above 0 and so cannot rank.
  if (Failed(weights, why)) return why;
  LineModel model;
  model.fittedWeights = true;
  model.rankWeights = std::get<race::FactorWeights>(weights);
  model.direction = std::get<study::Coefficients>(coefficients);
  model.fittedOn = races.Count();
  return model;
}

}  // namespace

std::variant<LineModel, std::string> ChooseModel(const ModelChoice& choice,
                                                 const std::string& storePath) {
  // Loaded even when weights and scale are both given by hand, since the public blend below is
  // fitted on these races too.
  const ResultRaces races = storePath.empty() ? ResultRaces{} : LoadResultRaces(storePath);
  LineModel model;
  if (choice.fittedWeights) {
    auto fitted = FittedModel(races);
    if (std::holds_alternative<std::string>(fitted)) return fitted;
    model = std::get<LineModel>(fitted);
  } else {
    model.rankWeights = choice.weights.value_or(race::kFixedWeights);
    model.direction = study::DividedWeights(model.rankWeights);
    model.scale = choice.scale;
    // A scale given by hand skips the fit and leaves fittedOn at 0, which the text output prints
    // as "given".
    if (!model.scale) {
      const Fitted<double> scale = FitLineScale(races, model.rankWeights);
      std::string why;
      if (Failed(scale, why)) return why;
      model.scale = std::get<double>(scale);
      model.fittedOn = races.Count();
    }
  }
  // The fitted coefficients are the linear predictor itself: a scale of 1.
  model.blend = FitPublicBlend(races, model.direction, model.scale.value_or(1));
  return model;
}

std::variant<race::FactorWeights, std::string> RankingWeights(
    const std::optional<race::FactorWeights>& given, bool fitted, const std::string& storePath) {
  if (!fitted) return given.value_or(race::kFixedWeights);
  auto model = FittedModel(LoadResultRaces(storePath));
  if (const auto* why = std::get_if<std::string>(&model)) return *why;
  return std::get<LineModel>(model).rankWeights;
}

// The shares are built in card row order but the result follows rows. With rows {5, 2}, row 2 gets
// index 0 and row 5 index 1, so the first predictor reads the second block of shares. A scratched
// row in rows would keep index 0 and read another horse's shares, hence the demand for running
// rows only.
std::vector<double> HorseChances(const LineModel& model, const race::RaceCard& card,
                                 const race::RowSet& scratched, const std::vector<int>& rows) {
  // The running horses' shares in row order, as the study makes them.
  std::array<int, race::kRows> index{};
  std::vector<float> shares;
  int running = 0;
  for (int row = 1; row < race::kRows; ++row) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end() || scratched[row]) continue;
    index[static_cast<std::size_t>(row)] = running++;
    for (int j = 1; j <= study::kFactorCount; ++j)
      shares.push_back(card.Ratings[static_cast<std::size_t>(row)][j]);
  }
  // Input and output are the same buffer: the ratings are replaced by their shares.
  study::ShareOut(shares.data(), running, shares.data());
  const double scale = model.scale.value_or(1);
  std::vector<double> predictors;
  for (const int row : rows) {
    const float* x =
        shares.data() + std::size_t(index[static_cast<std::size_t>(row)]) * study::kFactorCount;
    predictors.push_back(scale * study::LinearPredictor(model.direction, x));
  }
  return line::Softmax(predictors);
}

}  // namespace korvant::commands
