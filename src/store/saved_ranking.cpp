/*
 * Copies a ranking between the calculation's arrays, counted from 1, and the saved vectors,
 * counted from 0, and back again for the weights.
 */
#include "store/saved_ranking.h"

#include "race/printout.h"

namespace korvant::store {

SavedRanking RankingOf(const race::Handicap& result) {
  SavedRanking ranking;
  for (int row = 1; row <= result.HorseCount; ++row)
    ranking.scores.push_back(result.Scores[static_cast<std::size_t>(row)]);
  for (int k = 1; k <= race::ShownCount(result); ++k)
    ranking.order.push_back(result.Ranking[static_cast<std::size_t>(k)]);
  for (int f = 1; f <= race::kFactorCount; ++f)
    ranking.weights.push_back(result.GivenWeights[static_cast<std::size_t>(f)]);
  return ranking;
}

race::FactorWeights WeightsOf(const SavedRanking& ranking) {
  race::FactorWeights weights = race::kFixedWeights;
  // Any count but kFactorCount, an empty list included, gives the fixed weights whole rather than
  // a mix of both.
  if (ranking.weights.size() != static_cast<std::size_t>(race::kFactorCount)) return weights;
  for (int f = 1; f <= race::kFactorCount; ++f)
    weights[static_cast<std::size_t>(f)] = ranking.weights[static_cast<std::size_t>(f - 1)];
  return weights;
}

}  // namespace korvant::store
