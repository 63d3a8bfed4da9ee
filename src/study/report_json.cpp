#include "study/report_json.h"

#include <nlohmann/json.hpp>

namespace korvant::study {
namespace {

using json = nlohmann::ordered_json;  // keys in the documented order

json Value(const std::optional<double>& value) {
  return value ? json(*value) : json(nullptr);
}

json Values(const std::array<std::optional<double>, kFactorCount>& values) {
  json list = json::array();
  for (const auto& value : values) list.push_back(Value(value));
  return list;
}

json TopPickJson(const TopPick& top) {
  return {{"win_rate", Value(top.win.rate)},
          {"win_rate_low", Value(top.win.low)},
          {"win_rate_high", Value(top.win.high)},
          {"chance_rate", Value(top.win.chance)},
          {"first_2_rate", Value(top.first2.rate)},
          {"first_3_rate", Value(top.first3.rate)},
          {"roi", Value(top.roi)},
          {"first_2_chance_rate", Value(top.first2.chance)},
          {"first_3_chance_rate", Value(top.first3.chance)},
          {"first_2_races", top.first2.races},
          {"first_3_races", top.first3.races},
          {"payoff_races", top.racesWithPayoff}};
}

json FactorsJson(const StudyReport& report) {
  json factors = json::array();
  for (int j = 0; j < kFactorCount; ++j) {
    const FactorFigures& f = report.factors[j];
    factors.push_back({{"name", kFactorNames[j]},
                       {"win_rate", Value(f.winRate)},
                       {"impact_value", Value(f.impactValue)},
                       {"top_rated", f.topRated},
                       {"top_rated_winners", f.topRatedWinners}});
  }
  return factors;
}

// For each factor, the name of the factor it copies (then left out of the
// fit), or null.
json SameAsJson(const FittedWeights& fitted) {
  json list = json::array();
  for (const auto& same : fitted.sameAs)
    list.push_back(same ? json(kFactorNames[static_cast<std::size_t>(*same)]) : json(nullptr));
  return list;
}

json FittedJson(const FittedWeights& fitted) {
  return {{"weights", Values(fitted.weights)},
          {"same_as", SameAsJson(fitted)},
          {"standard_errors", Values(fitted.standardErrors)},
          {"weights_sum_71", fitted.weightsSum71 ? Values(*fitted.weightsSum71) : json(nullptr)},
          {"log_likelihood", Value(fitted.logLikelihood)},
          {"iterations", fitted.iterations}};
}

json ScaledJson(const ScaledWeights& scaled) {
  return {{"scale", Value(scaled.scale)},
          {"scale_se", Value(scaled.standardError)},
          {"log_likelihood", Value(scaled.logLikelihood)}};
}

json HeldOutJson(const HeldOut& held) {
  return {{"log_likelihood", Value(held.logLikelihood)}, {"win_rate", Value(held.winRate)}};
}

json CrossValidationJson(const CrossValidation& cv) {
  json object = {{"folds", cv.folds},
                 {"fixed", HeldOutJson(cv.fixed)},
                 {"fitted", HeldOutJson(cv.fitted)},
                 {"difference", Value(cv.difference)},
                 {"difference_se", Value(cv.differenceStandardError)}};
  if (cv.user) object["user"] = HeldOutJson(*cv.user);
  return object;
}

json UserJson(const StudyReport& report) {
  json weights = json::array();
  for (int j = 1; j <= kFactorCount; ++j) weights.push_back((*report.userWeights)[j]);
  json user = report.user ? ScaledJson(*report.user) : ScaledJson({});
  user["weights"] = weights;
  return user;
}

}  // namespace

std::string StudyJson(const StudyReport& report) {
  json object = {{"races", report.races},
                 {"starters", report.starters},
                 {"left_out",
                  {{"one_runner", report.leftOut.oneRunner},
                   {"negative_factor_total", report.leftOut.negativeFactorTotal},
                   {"edited_after_result", report.leftOut.editedAfterResult}}},
                 {"ties_at_top", report.tiesAtTop},
                 {"messages", report.messages},
                 {"top_pick", TopPickJson(report.topPick)},
                 {"factors", FactorsJson(report)},
                 {"fitted", FittedJson(report.fitted)},
                 {"fixed", ScaledJson(report.fixed)},
                 {"cross_validation", CrossValidationJson(report.crossValidation)}};
  if (report.userWeights) object["user"] = UserJson(report);
  return object.dump(2) + "\n";
}

}  // namespace korvant::study
