#include "synthetic_races.h"

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace korvant::study {
namespace {

race::RaceCard RandomCard(const SyntheticModel& model, std::mt19937_64& random) {
  std::uniform_int_distribution<int> horses(model.fewestHorses, model.mostHorses);
  std::uniform_int_distribution<int> rating(model.lowestRating, model.highestRating);
  race::RaceCard card;
  card.HorseCount = static_cast<float>(horses(random));
  for (int i = 1; i <= static_cast<int>(card.HorseCount); ++i)
    for (int j = 1; j <= kFactorCount; ++j) card.Ratings[i][j] = static_cast<float>(rating(random));
  return card;
}

// exp(b . x) of each horse, the shares worked out in double precision here.
std::vector<double> Strengths(const SyntheticModel& model, const race::RaceCard& card) {
  const int horses = static_cast<int>(card.HorseCount);
  std::vector<double> strength(static_cast<std::size_t>(horses), 0.0);
  for (int j = 1; j <= kFactorCount; ++j) {
    double total = 0;
    for (int i = 1; i <= horses; ++i) total += card.Ratings[i][j];
    for (int i = 1; i <= horses; ++i)
      strength[i - 1] += model.coefficients[j - 1] * card.Ratings[i][j] / total;
  }
  for (double& s : strength) s = std::exp(s);
  return strength;
}

// Places drawn one after another, each among the horses not yet placed.
std::vector<int> DrawPlaces(std::vector<double> strength, std::mt19937_64& random) {
  std::vector<int> rows;
  for (int place = 0; place < kPlacesUsed; ++place) {
    std::discrete_distribution<int> pick(strength.begin(), strength.end());
    const int horse = pick(random);
    rows.push_back(horse + 1);
    strength[static_cast<std::size_t>(horse)] = 0;
  }
  return rows;
}

}  // namespace

StudyRaces SyntheticRaces(const SyntheticModel& model, std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  StudyRaces races;
  races.races.reserve(count);
  races.ratings.reserve(count * std::size_t(model.mostHorses) * kFactorCount);
  for (std::size_t k = 0; k < count; ++k) {
    RaceResult result;
    result.id = static_cast<std::int64_t>(k + 1);
    result.card = RandomCard(model, random);
    const std::vector<double> strength = Strengths(model, result.card);
    const std::vector<int> finish = DrawPlaces(strength, random);
    const double total = std::accumulate(strength.begin(), strength.end(), 0.0);
    // A win pool that pays back 80 % of the stakes at fair odds.
    result.run =
        race::RunInOrder(finish, std::round(2 * 0.8 * total / strength[finish[0] - 1] * 10) / 10);
    AddRace(races, result);
  }
  return races;
}

}  // namespace korvant::study
