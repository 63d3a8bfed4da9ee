/*
 * Turns a finished StudyReport into one indented JSON object without computing any statistics of
 * its own. StudyJson assembles the parts in a fixed order, with a small function for most
 * sections. A figure the races could not give becomes null, and so does a whole section that was
 * not worked out, so readers find the key either way. The exception is what concerns the user's
 * own weights, whose keys appear only when such weights were studied.
 */
#include "study/report_json.h"

#include <nlohmann/json.hpp>

namespace korvant::study {
namespace {

using json = nlohmann::ordered_json;  // keys in the documented order

// An empty optional becomes null rather than 0, which would read as a real figure. Counts are
// written directly, without passing through here.
json Value(const std::optional<double>& value) {
  return value ? json(*value) : json(nullptr);
}

// Keeps a place for each factor, null included, so an entry's position still tells which factor it
// belongs to.
json Values(const std::array<std::optional<double>, kFactorCount>& values) {
  json list = json::array();
  for (const auto& value : values) list.push_back(Value(value));
  return list;
}

// The library reads a braced list of pairs that each start with a string as an object, so every
// entry has to stay a key and a value. The three race counts differ because the places and the
// payoffs are counted over their own races.
json TopPickJson(const TopPick& top) {
  return {{"win_rate", Value(top.win.rate)},
          {"win_rate_low", Value(top.win.low)},
          {"win_rate_high", Value(top.win.high)},
          {"chance_rate", Value(top.win.chance)},
          {"first_2_rate", Value(top.first2.rate)},
          {"first_3_rate", Value(top.first3.rate)},
          {"roi", Value(top.returns.roi)},
          {"roi_low", Value(top.returns.roiLow)},
          {"roi_high", Value(top.returns.roiHigh)},
          {"first_2_chance_rate", Value(top.first2.chance)},
          {"first_3_chance_rate", Value(top.first3.chance)},
          {"first_2_races", top.first2.races},
          {"first_3_races", top.first3.races},
          {"payoff_races", top.returns.races}};
}

// Rows come out as report.byRank holds them, without the rank limit the text report applies, so a
// reader should go by "rank" and not by position.
json ByRankJson(const StudyReport& report) {
  json ranks = json::array();
  for (const RankFigures& figures : report.byRank)
    ranks.push_back({{"rank", figures.rank},
                     {"races", figures.win.races},
                     {"win_rate", Value(figures.win.rate)},
                     {"roi", Value(figures.returns.roi)},
                     {"payoff_races", figures.returns.races}});
  return ranks;
}

json FactorsJson(const StudyReport& report) {
  json factors = json::array();
  for (int j = 0; j < kFactorCount; ++j) {
    // Figures and kFactorNames are both indexed from 0 in the same factor order, unlike the
    // weights, which start at 1.
    const FactorFigures& f = report.factors[j];
    factors.push_back({{"name", kFactorNames[j]},
                       {"win_rate", Value(f.winRate)},
                       {"impact_value", Value(f.impactValue)},
                       {"impact_value_low", Value(f.impactValueLow)},
                       {"impact_value_high", Value(f.impactValueHigh)},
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

// "weights_sum_71" can be missing on two levels: null as a whole when the weights could not be
// rescaled, or an array with null for single factors.
json FittedJson(const FittedWeights& fitted) {
  return {{"weights", Values(fitted.weights)},
          {"same_as", SameAsJson(fitted)},
          {"standard_errors", Values(fitted.standardErrors)},
          {"weights_sum_71", fitted.weightsSum71 ? Values(*fitted.weightsSum71) : json(nullptr)},
          {"log_likelihood", Value(fitted.logLikelihood)},
          {"pseudo_r2", Value(fitted.pseudoR2)},
          {"iterations", fitted.iterations}};
}

// Serves both the fixed and the user's weights, so the two objects share these keys.
json ScaledJson(const ScaledWeights& scaled) {
  return {{"scale", Value(scaled.scale)},
          {"scale_se", Value(scaled.standardError)},
          {"log_likelihood", Value(scaled.logLikelihood)},
          {"pseudo_r2", Value(scaled.pseudoR2)}};
}

json HeldOutJson(const HeldOut& held) {
  return {{"log_likelihood", Value(held.logLikelihood)}, {"win_rate", Value(held.winRate)}};
}

json DifferenceJson(const std::optional<Difference>& difference) {
  // Null means no comparison was made. An object whose "difference" is null means one was made but
  // gave no figure.
  if (!difference) return nullptr;
  return {{"races", difference->races},
          {"difference", Value(difference->difference)},
          {"difference_se", Value(difference->standardError)}};
}

json CrossValidationJson(const CrossValidation& cv) {
  json object = {{"folds", cv.folds},
                 {"fixed", HeldOutJson(cv.fixed)},
                 {"fitted", HeldOutJson(cv.fitted)},
                 {"difference", Value(cv.difference)},
                 {"difference_se", Value(cv.differenceStandardError)}};
  // Both keys are left out, not set to null, when no user weights were cross-validated. They are
  // added at this point because the object keeps insertion order.
  if (cv.user) {
    object["user"] = HeldOutJson(*cv.user);
    object["user_minus_fixed"] = DifferenceJson(cv.userMinusFixed);
  }
  // These three keys are written in any case, null when the public or the combined model was not
  // scored held out.
  object["public"] = cv.publicOdds ? HeldOutJson(*cv.publicOdds) : json(nullptr);
  object["combined"] = cv.combined ? HeldOutJson(*cv.combined) : json(nullptr);
  object["combined_minus_public"] = DifferenceJson(cv.combinedMinusPublic);
  return object;
}

json PublicJson(const std::optional<PublicFigures>& figures) {
  // Returning nullptr gives a JSON null, not an empty object.
  if (!figures) return nullptr;
  return {{"races", figures->races},
          {"chance_log_likelihood", Value(figures->chanceLogLikelihood)},
          {"log_likelihood", Value(figures->logLikelihood)},
          {"pseudo_r2", Value(figures->pseudoR2)}};
}

// Null when too few races had odds or the fit did not settle; the report's messages then carry the
// reason.
json CombinedJson(const std::optional<CombinedFit>& fit) {
  if (!fit) return nullptr;
  return {{"alpha", Value(fit->alpha)},
          {"alpha_se", Value(fit->alphaStandardError)},
          {"beta", Value(fit->beta)},
          {"beta_se", Value(fit->betaStandardError)},
          {"log_likelihood", Value(fit->logLikelihood)},
          {"pseudo_r2", Value(fit->pseudoR2)}};
}

// Without bands the list is empty, not null. A band's expected and actual wins are plain numbers,
// while the ends of its range may be null.
json CalibrationJson(const Calibration& calibration) {
  json bands = json::array();
  for (const CalibrationBand& band : calibration.bands)
    bands.push_back({{"from", band.from},
                     {"to", band.to},
                     {"horses", band.horses},
                     {"expected_wins", band.expectedWins},
                     {"wins", band.wins},
                     {"wins_low", Value(band.winsLow)},
                     {"wins_high", Value(band.winsHigh)}});
  return {{"bands", bands},
          {"combined_races", calibration.combinedRaces},
          {"chi_square", Value(calibration.chiSquare)},
          {"degrees_of_freedom", calibration.degreesOfFreedom},
          {"p_value", Value(calibration.pValue)}};
}

// Null when no bets were worked out. An object with a null "roi" says they were, but gave no
// return.
json OverlayJson(const std::optional<OverlayBets>& bets) {
  if (!bets) return nullptr;
  return {{"bets", bets->bets},
          {"races", bets->races},
          {"roi", Value(bets->roi)},
          {"roi_low", Value(bets->roiLow)},
          {"roi_high", Value(bets->roiHigh)}};
}

json KellyJson(const std::optional<KellyBets>& bets) {
  if (!bets) return nullptr;
  return {{"races", bets->races},
          {"mean_log_growth", Value(bets->meanLogGrowth)},
          {"mean_log_growth_low", Value(bets->meanLogGrowthLow)},
          {"mean_log_growth_high", Value(bets->meanLogGrowthHigh)},
          {"roi", Value(bets->roi)}};
}

json VerdictJson(const std::optional<Verdict>& verdict) {
  if (!verdict) return nullptr;
  // The difference and its standard error are plain numbers here, since a verdict is made only
  // once both are known. The sentence comes from the same function the text report uses, so the
  // two outputs agree word for word.
  return {{"races", verdict->races},
          {"difference", verdict->difference},
          {"difference_se", verdict->standardError},
          {"sentence", VerdictSentence(*verdict)}};
}

json VerdictsJson(const Verdicts& verdicts) {
  return {{"fitted_vs_fixed", VerdictJson(verdicts.fittedVsFixed)},
          {"user_vs_fixed", VerdictJson(verdicts.userVsFixed)},
          {"combined_vs_public", VerdictJson(verdicts.combinedVsPublic)},
          {"overlay_roi_vs_0", VerdictJson(verdicts.overlayVsZero)}};
}

// The small-sample warning comes first, as in the text report.
std::vector<std::string> Messages(const StudyReport& report) {
  // Works on a copy, because fewRaces is kept apart from the other messages in the report.
  std::vector<std::string> messages;
  if (report.fewRaces) messages.push_back(*report.fewRaces);
  messages.insert(messages.end(), report.messages.begin(), report.messages.end());
  return messages;
}

// Reads *report.userWeights unchecked, so it may be called only when the weights are set, as
// StudyJson makes sure.
json UserJson(const StudyReport& report) {
  json weights = json::array();
  // Weights are stored from index 1, so index 0 is skipped and the list starts with the first
  // factor.
  for (int j = 1; j <= kFactorCount; ++j) weights.push_back((*report.userWeights)[j]);
  // Weights may be given without a fitted scale. An empty ScaledWeights then supplies the same
  // keys.
  json user = report.user ? ScaledJson(*report.user) : ScaledJson({});
  user["weights"] = weights;
  return user;
}

}  // namespace

std::string StudyJson(const StudyReport& report) {
  json object = {
      {"races", report.races},
      {"starters", report.starters},
      {"left_out",
       {{"one_runner", report.leftOut.oneRunner},
        {"negative_factor_total", report.leftOut.negativeFactorTotal},
        {"edited_after_result", report.leftOut.editedAfterResult}}},
      {"ties_at_top", report.tiesAtTop},
      {"messages", Messages(report)},
      {"verdicts", VerdictsJson(report.verdicts)},
      {"top_pick", TopPickJson(report.topPick)},
      {"by_rank", ByRankJson(report)},
      {"factors", FactorsJson(report)},
      {"baseline", {{"chance_log_likelihood", Value(report.baseline.chanceLogLikelihood)}}},
      {"fitted", FittedJson(report.fitted)},
      {"fixed", ScaledJson(report.fixed)}};
  // Added after the initial list, so "user" follows "fixed" and comes before "public".
  if (report.userWeights) object["user"] = UserJson(report);
  object["public"] = PublicJson(report.publicOdds);
  object["combined"] = CombinedJson(report.combined);
  object["cross_validation"] = CrossValidationJson(report.crossValidation);
  object["calibration"] = CalibrationJson(report.calibration);
  object["overlay_bets"] = OverlayJson(report.overlayBets);
  object["kelly_bets"] = KellyJson(report.kellyBets);
  // Two spaces of indent and a final newline. The dump turns a NaN or infinite number into null
  // and throws on text that is not valid UTF-8.
  return object.dump(2) + "\n";
}

}  // namespace korvant::study
