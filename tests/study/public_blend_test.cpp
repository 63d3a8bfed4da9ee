#include "study/public_blend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "study_fixtures.h"
#include "synthetic_races.h"

namespace korvant::study {
namespace {

const Coefficients kFixed = DividedWeights(race::kFixedWeights);

struct Kept {
  StudyRaces list;
  std::vector<PricedInterest> interests;
  KeptRaces kept;
  PublicTable prices;
};

// The races as the study keeps them, with their interests.
std::unique_ptr<Kept> KeepPriced(StudyRaces races) {
  auto out = std::make_unique<Kept>();
  out->interests = std::move(races.interests);
  StudyReport unused;
  out->kept = KeepRaces(std::move(races), unused);
  out->prices = PublicTableOf(out->kept.races, out->interests);
  return out;
}

PricedInterest At(double odds, std::uint16_t horses) {
  return {odds, 0, horses};
}

// Three horses, 1 and 2 coupled at 1-1, 3 at 3-1: 1/(o+1) is 1/2 and 1/4,
// their sum 3/4, so pi is 2/3 for the entry and 1/3 for horse 3. Horses 2 and
// 3 dead-heat: the entry holds half the win, horse 3 the other half.
TEST(PublicTableTest, ChancesOfACoupledEntryAndSharesOfADeadHeat) {
  StudyRaces races = RacesOf({{{Rated(3, 4), Rated(2, 4), Rated(1, 4)}, {2, -3}}});
  PriceLastRace(races, std::vector{At(1, 0b011), At(3, 0b100)});
  const auto kept = KeepPriced(std::move(races));
  const PublicTable& prices = kept->prices;
  ASSERT_EQ(prices.pricedRaces, 1u);
  ASSERT_EQ(prices.Interests(0), 2);
  EXPECT_NEAR(prices.LogPublic(0, 0), std::log(2.0 / 3), 1e-15);
  EXPECT_NEAR(prices.LogPublic(0, 1), std::log(1.0 / 3), 1e-15);
  EXPECT_DOUBLE_EQ(WinShare(kept->kept.table, prices, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(WinShare(kept->kept.table, prices, 0, 1), 0.5);
  const PublicLikelihood likelihood = PublicLogLikelihood(kept->kept.table, prices);
  EXPECT_EQ(likelihood.races, 1u);
  EXPECT_NEAR(likelihood.logLikelihood, 0.5 * std::log(2.0 / 3) + 0.5 * std::log(1.0 / 3), 1e-15);
  EXPECT_NEAR(likelihood.chanceLogLikelihood, std::log(0.5), 1e-15);

  // The entry's strength is the sum of its horses': shares 1/2 and 1/3 on
  // the first factor, 1/3 each on the others.
  const auto u = [](double first) { return (10 * first + 61.0 / 3) / 71; };
  EXPECT_NEAR(LogStrength(kept->kept.table, prices, 0, 0, kFixed, 2),
              std::log(std::exp(2 * u(0.5)) + std::exp(2 * u(1.0 / 3))), 1e-6);
  EXPECT_NEAR(LogStrength(kept->kept.table, prices, 0, 1, kFixed, 2), 2 * u(1.0 / 6), 1e-6);
}

// Four horses, row 2 scratched; rows 1 and 4 coupled as entry "1", row 3
// alone. `odds` by row, 0 for none.
RaceResult PricedResult(std::array<double, 4> odds, std::string entryOfRow4 = "1") {
  RaceResult result =
      ResultOf({{Rated(3, 4), Rated(2, 4), Rated(1, 4), Rated(2, 5)}, {4, 3, 1}, 7.4, {2}}, 1);
  for (int row = 1; row <= 4; ++row)
    if (odds[row - 1] > 0) result.run.SetOdds(row, race::RecordedOdds{"", odds[row - 1]});
  result.run.SetEntry(1, "1");
  result.run.SetEntry(4, entryOfRow4);
  return result;
}

TEST(PublicTableTest, TheRaceListTakesTheInterestsOfEveryRaceWithOdds) {
  StudyRaces races;
  ASSERT_TRUE(AddRace(races, PricedResult({1.5, 0, 4, 1.5})));
  // Running horses 0 (row 1), 1 (row 3) and 2 (row 4): the entry holds 0 and
  // 2 and won with row 4, paid $7.40.
  ASSERT_EQ(races.races[0].interests, 2);
  const PricedInterest& entry = races.interests[0];
  EXPECT_EQ(entry.horses, 0b101);
  EXPECT_EQ(entry.odds, 1.5);
  EXPECT_EQ(entry.Payoff(), 7.4);
  EXPECT_EQ(races.interests[1].horses, 0b010);
  EXPECT_EQ(races.interests[1].odds, 4);
  EXPECT_FALSE(races.interests[1].Payoff());

  // No interests for a running horse without odds, nor for an entry at two
  // prices; a scratched horse's odds do not count.
  for (const RaceResult& unpriced :
       {PricedResult({1.5, 2, 0, 1.5}), PricedResult({1.5, 0, 4, 2}), PricedResult({0, 0, 0, 0})}) {
    const std::size_t before = races.interests.size();
    ASSERT_TRUE(AddRace(races, unpriced));
    EXPECT_EQ(races.races.back().interests, 0);
    EXPECT_EQ(races.interests.size(), before);
  }
  // Row 4 alone: three interests.
  ASSERT_TRUE(AddRace(races, PricedResult({1.5, 0, 4, 3}, "")));
  EXPECT_EQ(races.races.back().interests, 3);
}

TEST(PublicTableTest, RacesWithoutOddsAreNotPriced) {
  StudyRaces races =
      RacesOf({{{Rated(3, 4), Rated(1, 4)}, {1}}, {{Rated(3, 4), Rated(1, 4)}, {2}}});
  PriceLastRace(races, std::vector{At(2, 0b01), At(0.5, 0b10)});
  const auto kept = KeepPriced(std::move(races));
  EXPECT_EQ(kept->prices.pricedRaces, 1u);
  EXPECT_EQ(kept->prices.priced, (std::vector<bool>{false, true}));
  EXPECT_NEAR(PublicLogLikelihood(kept->kept.table, kept->prices).logLikelihood,
              std::log((1 / 1.5) / (1 / 3.0 + 1 / 1.5)), 1e-15);
}

// The fit's log-likelihood is that of its own combined chances, and no step
// away from its alpha and beta does better.
TEST(BlendFitTest, StandsAtTheTopOfItsOwnLikelihood) {
  PublicModel model;
  model.coupled = 0.3;
  const auto kept = KeepPriced(SyntheticPricedRaces(model, 400, 11));
  const FactorTable& table = kept->kept.table;
  const BlendModel fitted = FitBlendModel(table, kept->prices, {}, kFixed, std::nullopt);
  ASSERT_TRUE(fitted.blend);
  const auto logLikelihood = [&](const Blend& blend) {
    double sum = 0;
    std::vector<double> c(kMostRunners);
    for (std::size_t r = 0; r < table.Races(); ++r) {
      CombinedChances(table, kept->prices, r, kFixed, blend, c);
      for (int e = 0; e < kept->prices.Interests(r); ++e)
        sum += WinShare(table, kept->prices, r, e) * std::log(c[e]);
    }
    return sum;
  };
  const Blend top = *fitted.blend;
  EXPECT_NEAR(logLikelihood(top), fitted.fit.logLikelihood, 1e-9);
  for (const auto& [da, db] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}}) {
    Blend moved = top;
    moved.alpha += 0.01 * da;
    moved.beta += 0.01 * db;
    EXPECT_LT(logLikelihood(moved), logLikelihood(top)) << da << " " << db;
  }
}

// A dead heat weighs each winner by half: the fit of races with one is the
// fit of every race taken twice, the heat once with each winner alone.
TEST(BlendFitTest, DeadHeatWeighsEachWinnerByItsShare) {
  StudyRaces weighted = SyntheticPricedRaces(PublicModel{}, 150, 3);
  StudyRaces doubled;
  for (std::size_t k = 0; k < weighted.races.size(); ++k) {
    const StudyRace& race = weighted.races[k];
    const std::span<const PricedInterest> interests(weighted.interests.data() + race.firstInterest,
                                                    race.interests);
    RaceResult result;
    result.id = race.id;
    result.card.HorseCount = race.horses;
    for (int i = 0; i < race.horses; ++i)
      for (int j = 0; j < kFactorCount; ++j)
        result.card.Ratings[i + 1][j + 1] = weighted.Ratings(race)[i * kFactorCount + j];
    const int winner = race.placed[0] + 1, other = race.placed[1] + 1;
    for (int copy = 0; copy < 2; ++copy) {
      result.run = race::RunInOrder({copy == 0 || k % 3 ? winner : other});
      AddRace(doubled, result);
      PriceLastRace(doubled, interests);
    }
    if (k % 3 == 0) {  // a dead heat of the winner and the second
      StudyRace& last = weighted.races[k];
      last.winners = static_cast<std::uint16_t>(1u << (winner - 1) | 1u << (other - 1));
    }
  }
  const auto fitWeighted = KeepPriced(std::move(weighted));
  const auto fitDoubled = KeepPriced(std::move(doubled));
  const BlendModel one =
      FitBlendModel(fitWeighted->kept.table, fitWeighted->prices, {}, kFixed, 30);
  const BlendModel two = FitBlendModel(fitDoubled->kept.table, fitDoubled->prices, {}, kFixed, 30);
  ASSERT_TRUE(one.blend && two.blend);
  EXPECT_NEAR(2 * one.fit.logLikelihood, two.fit.logLikelihood, 1e-8);
  EXPECT_NEAR(one.blend->alpha, two.blend->alpha, 1e-7);
  EXPECT_NEAR(one.blend->beta, two.blend->beta, 1e-7);
}

// Races drawn from a known truth, ln T = s u + w, the public's chances in
// proportion to exp(seen s u + w + e). What the combined fit should find,
// with p at the fitted scale s^: T is in proportion to
// exp((1 - seen) s / s^ ln p + ln pi) when e = 0, and is p itself when w = 0.
struct Truth {
  const char* what;
  PublicModel model;
  double alphaTimesScale, beta;  // alpha s^ and beta
};

TEST(BlendFitTest, RecoversTheTruthTheRacesWereDrawnFrom) {
  PublicModel modelIsTruth;  // the public a noisy view of the model
  modelIsTruth.coupled = 0.2;
  PublicModel publicIsTruth;  // the public sees what the ratings miss
  publicIsTruth.hidden = 0.8;
  publicIsTruth.noise = 0;
  publicIsTruth.coupled = 0.2;
  PublicModel both = publicIsTruth;  // and sees only half of the ratings' part
  both.seen = 0.5;
  both.coupled = 0;
  for (const Truth& truth :
       {Truth{"model is truth", modelIsTruth, 40, 0}, Truth{"public is truth", publicIsTruth, 0, 1},
        Truth{"both tell", both, 20, 1}}) {
    const auto kept = KeepPriced(SyntheticPricedRaces(truth.model, 4000, 20261225));
    const BlendModel fitted = FitBlendModel(kept->kept.table, kept->prices, {}, kFixed, {});
    ASSERT_TRUE(fitted.blend) << truth.what;
    const double s = fitted.blend->scale;
    if (truth.model.hidden == 0) {  // then s u is the truth's own score
      EXPECT_LT(std::abs(s - truth.model.scale), 4 * fitted.scale->standardError)
          << truth.what << ": s = " << s << " +- " << fitted.scale->standardError;
    }
    const BlendFit& fit = fitted.fit;
    EXPECT_GT(fit.alphaStandardError, 0);
    EXPECT_GT(fit.betaStandardError, 0);
    EXPECT_LT(std::abs(fit.alpha - truth.alphaTimesScale / s), 4 * fit.alphaStandardError)
        << truth.what << ": alpha = " << fit.alpha << " +- " << fit.alphaStandardError;
    EXPECT_LT(std::abs(fit.beta - truth.beta), 4 * fit.betaStandardError)
        << truth.what << ": beta = " << fit.beta << " +- " << fit.betaStandardError;
  }
}

TEST(BlendRacesTest, NeedsAHundredPricedRaces) {
  StudyRaces few = SyntheticPricedRaces(PublicModel{}, kFewestBlendRaces - 1, 5);
  const BlendOfRaces none = BlendRaces(few, kFixed);
  EXPECT_FALSE(none.blend);
  EXPECT_EQ(none.pricedRaces, kFewestBlendRaces - 1);
  EXPECT_NE(none.why.find("100 races"), std::string::npos) << none.why;
  EXPECT_NE(none.why.find("99 have"), std::string::npos) << none.why;

  StudyRaces enough = SyntheticPricedRaces(PublicModel{}, 300, 5);
  const auto kept = KeepPriced(enough);
  const BlendModel direct = FitBlendModel(kept->kept.table, kept->prices, {}, kFixed, {});
  const BlendOfRaces blended = BlendRaces(std::move(enough), kFixed);
  ASSERT_TRUE(blended.blend && direct.blend);
  EXPECT_EQ(blended.blend->scale, direct.blend->scale);
  EXPECT_EQ(blended.blend->alpha, direct.blend->alpha);
  EXPECT_EQ(blended.blend->beta, direct.blend->beta);

  // A scale given is used as it is.
  const BlendOfRaces given = BlendRaces(SyntheticPricedRaces(PublicModel{}, 300, 5), kFixed, 25.0);
  ASSERT_TRUE(given.blend);
  EXPECT_EQ(given.blend->scale, 25.0);
}

}  // namespace
}  // namespace korvant::study
