/*
 * Draws repeatable random races: ratings first, then winning strengths worked out from them, then
 * a finishing order drawn by strength. SyntheticRaces pays the winner from those same strengths,
 * while SyntheticPricedRaces runs a race by one set of strengths and prices it by another, the
 * public's. Both pass a single seeded generator through the helpers, so adding, dropping or
 * reordering a draw changes the races that follow for the same seed.
 */
#include "synthetic_races.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace korvant::study {
namespace {

// The default lowest rating of 1 keeps the factor totals above 0, which the division in Strengths
// needs.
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
    // For two horses rated 3 and 1 and a coefficient of 2, this factor adds 1.5 and 0.5 to the
    // exponents.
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
    // Built anew for each place so that the remaining weights are normalised again: strengths 2,
    // 1, 1 give the first horse half the chance to win, and once it is set to 0 the others have a
    // half each. The field needs at least kPlacesUsed horses, or no weight is left to draw by.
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
    // DrawPlaces zeroed only its own copy, so this is still the whole field's strength. A winner
    // with a chance of 0.3 pays 1.6 / 0.3 = 5.33, rounded to 5.30.
    const double total = std::accumulate(strength.begin(), strength.end(), 0.0);
    // A win pool that pays back 80 % of the stakes at fair odds.
    result.run =
        race::RunInOrder(finish, std::round(2 * 0.8 * total / strength[finish[0] - 1] * 10) / 10);
    AddRace(races, result);
  }
  return races;
}

}  // namespace korvant::study

namespace korvant::study {
namespace {

// The truth's and the public's strengths of a race's horses.
struct TrueAndSeen {
  std::vector<double> truth, seen;
};

TrueAndSeen PricedStrengths(const PublicModel& model, const race::RaceCard& card, bool coupled,
                            std::mt19937_64& random) {
  SyntheticModel fixed;
  for (int j = 0; j < kFactorCount; ++j)
    fixed.coefficients[j] = model.scale * race::kFixedWeights[j + 1] / 71.0;
  const std::vector<double> su = Strengths(fixed, card);  // exp(s u)
  std::normal_distribution<double> hidden(0, model.hidden), noise(0, model.noise);
  TrueAndSeen out;
  for (std::size_t i = 0; i < su.size(); ++i) {
    const bool alike = coupled && i < 2;
    // A coupled horse or a spread of 0 takes no number from the generator, which shifts the later
    // draws.
    const double w = alike || model.hidden == 0 ? 0 : hidden(random);
    const double e = alike || model.noise == 0 ? 0 : noise(random);
    out.truth.push_back(su[i] * std::exp(w));
    // The log turns su back into s u. Since w is in both strengths, seen = 1 without noise makes
    // the public's equal to the truth.
    out.seen.push_back(std::exp(model.seen * std::log(su[i]) + w + e));
  }
  return out;
}

// The interests, horses 1 and 2 as one when coupled, priced at the public's
// chances less the takeout.
std::vector<PricedInterest> Interests(const std::vector<double>& seen, bool coupled,
                                      double takeout) {
  std::vector<PricedInterest> interests;
  const double total = std::accumulate(seen.begin(), seen.end(), 0.0);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Horse 1 is already in front, so horse 2 only adds its bit to that mask, making it 3.
    if (coupled && i == 1) {
      interests.front().horses |= 2;
      continue;
    }
    interests.push_back({0, 0, static_cast<std::uint16_t>(1u << i)});
  }
  for (PricedInterest& interest : interests) {
    double share = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
      if (interest.horses >> i & 1u) share += seen[i];
    const double chance = share / total;
    // With a takeout of 0.17, a chance of 0.25 gives 0.83 / 0.25 - 1 = 2.32 to 1.
    interest.odds = (1 - takeout) / chance - 1;
  }
  return interests;
}

}  // namespace

StudyRaces SyntheticPricedRaces(const PublicModel& model, std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::bernoulli_distribution coupledRace(model.coupled);
  // Lends RandomCard the field sizes; the ratings keep their default range and the coefficients go
  // unused.
  SyntheticModel shape;
  shape.fewestHorses = model.fewestHorses;
  shape.mostHorses = model.mostHorses;
  StudyRaces races;
  for (std::size_t k = 0; k < count; ++k) {
    RaceResult result;
    result.id = static_cast<std::int64_t>(k + 1);
    result.card = RandomCard(shape, random);
    const bool coupled = coupledRace(random);
    const TrueAndSeen strengths = PricedStrengths(model, result.card, coupled, random);
    const std::vector<int> finish = DrawPlaces(strengths.truth, random);
    std::vector<PricedInterest> interests = Interests(strengths.seen, coupled, model.takeout);
    double payoff = 0;
    for (PricedInterest& interest : interests) {
      if ((interest.horses >> (finish[0] - 1) & 1u) == 0) continue;
      // Odds of 2.32 give floor(33.2) = 33, hence 660 cents on a two-dollar bet. Interests without
      // the winner keep 0.
      interest.payoffCents = static_cast<std::uint32_t>(20 * std::floor(10 * (interest.odds + 1)));
      payoff = interest.payoffCents / 100.0;  // broken to a dime on the dollar
    }
    result.run = race::RunInOrder(finish, payoff);
    AddRace(races, result);
    // Has to follow AddRace directly, as it is given no race ID.
    PriceLastRace(races, interests);
  }
  return races;
}

}  // namespace korvant::study
