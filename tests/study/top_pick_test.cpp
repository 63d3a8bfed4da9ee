// The top pick's figures: win rate with its interval, places, return, ties.
#include <gtest/gtest.h>

#include "study_fixtures.h"

namespace korvant::study {
namespace {

// Horse 1 is rated above the others on every factor: the fixed ranking's top pick.
HandRace Race(int horses, std::vector<int> finish, std::optional<double> payoff = {}) {
  HandRace race{{HorseRatings{9, 9, 9, 9, 9, 9, 9, 9}}, std::move(finish), payoff};
  for (int i = 1; i < horses; ++i) race.horses.push_back(Rated(static_cast<float>(i), 2));
  return race;
}

TEST(TopPickTest, WinRateWithItsWilsonInterval) {
  std::vector<HandRace> races;
  for (int k = 0; k < 10; ++k) races.push_back(Race(k < 5 ? 2 : 4, {k % 3 == 0 ? 1 : 2}));
  const Rate win = RunStudy(RacesOf(races)).topPick.win;
  EXPECT_EQ(win.races, 10);
  EXPECT_EQ(win.hits, 4);  // races 0, 3, 6, 9
  EXPECT_DOUBLE_EQ(*win.rate, 0.4);
  // The 95% Wilson interval of 4 in 10, as tables give it: 0.168 to 0.687.
  EXPECT_NEAR(*win.low, 0.1682, 1e-4);
  EXPECT_NEAR(*win.high, 0.6873, 1e-4);
  EXPECT_DOUBLE_EQ(*win.chance, (5 * 0.5 + 5 * 0.25) / 10);
}

struct PlaceCase {
  const char* what;
  int horses;
  std::vector<int> finish;
  int first2Races, first2Hits, first3Races, first3Hits;
};

TEST(TopPickTest, FirstTwoAndThreeOverTheRacesWhosePlacesAreKnown) {
  const std::vector<PlaceCase> cases{
      {"winner only", 4, {2}, 0, 0, 0, 0},
      {"second", 4, {2, 1}, 1, 1, 0, 0},
      {"third", 4, {2, 3, 1}, 1, 0, 1, 1},
      {"fourth", 4, {2, 3, 4, 1}, 1, 0, 1, 0},
      {"two of three known: the third follows", 3, {2, 3}, 1, 0, 1, 1},
      {"two horses: the first two are all", 2, {2}, 1, 1, 1, 1},
  };
  for (const PlaceCase& c : cases) {
    const TopPick top = RunStudy(RacesOf({Race(c.horses, c.finish)})).topPick;
    EXPECT_EQ(top.first2.races, c.first2Races) << c.what;
    EXPECT_EQ(top.first2.hits, c.first2Hits) << c.what;
    EXPECT_EQ(top.first3.races, c.first3Races) << c.what;
    EXPECT_EQ(top.first3.hits, c.first3Hits) << c.what;
    if (c.first3Races == 1) {
      EXPECT_DOUBLE_EQ(*top.first3.chance, std::min(3, c.horses) / double(c.horses)) << c.what;
    }
  }
}

TEST(TopPickTest, ReturnOnATwoDollarBetOverTheRacesWithAPayoff) {
  const StudyReport report = RunStudy(RacesOf({
      Race(3, {1}, 7.40),                                    // won: collects $7.40
      Race(3, {2}, 5.20),                                    // lost
      Race(3, {3}, 12.0), Race(3, {2}, 3.80), Race(3, {1}),  // no payoff recorded: not counted
  }));
  EXPECT_EQ(report.topPick.returns.races, 4);
  EXPECT_NEAR(*report.topPick.returns.roi, (7.40 - 8) / 8, 1e-6);
  EXPECT_FALSE(RunStudy(RacesOf({Race(3, {1})})).topPick.returns.roi);
}

// Returns per dollar 2.7, -1, -1, -1: mean -0.075, standard deviation 1.85
// (n - 1), standard error 0.925.
TEST(TopPickTest, ReturnCarriesItsIntervalByRace) {
  const Returns returns = RunStudy(RacesOf({Race(3, {1}, 7.40), Race(3, {2}, 5.20),
                                            Race(3, {3}, 12.0), Race(3, {2}, 3.80), Race(3, {1})}))
                              .topPick.returns;
  EXPECT_NEAR(*returns.roi, -0.075, 1e-12);
  EXPECT_NEAR(*returns.roiLow, -0.075 - 1.959964 * 0.925, 1e-6);
  EXPECT_NEAR(*returns.roiHigh, -0.075 + 1.959964 * 0.925, 1e-6);
  const Returns one = RunStudy(RacesOf({Race(3, {1}, 7.40)})).topPick.returns;
  EXPECT_NEAR(*one.roi, 2.7, 1e-12);
  EXPECT_FALSE(one.roiLow);  // one race has no spread
}

// Horse 1 is the top pick; then row 4, row 3, row 2 (their first factor
// 3, 2, 1). A dead heat gives each winner half a win and its own payoff.
TEST(TopPickTest, ByRankCountsTheRankingsFirstThree) {
  HandRace heat = Race(4, {4, -3});
  heat.winnerPayoffs = {4.0, 5.0};
  const StudyReport report =
      RunStudy(RacesOf({Race(4, {4}, 6.0), Race(4, {3}, 10.0), Race(2, {2}, 3.0), heat}));
  struct RankCase {
    int races;
    double winRate, roi;
  };
  const std::vector<RankCase> cases{
      {4, 0, -1},
      {4, (1 + 0 + 1 + 0.5) / 4, (6.0 + 3.0 + 4.0) / 8 - 1},
      {3, (1 + 0.5) / 3, (10.0 + 5.0) / 6 - 1},  // a race of two has no third
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const RankFigures& figures = report.byRank[k];
    EXPECT_EQ(figures.rank, int(k) + 1);
    EXPECT_EQ(figures.win.races, cases[k].races) << k;
    EXPECT_NEAR(*figures.win.rate, cases[k].winRate, 1e-12) << k;
    EXPECT_NEAR(*figures.returns.roi, cases[k].roi, 1e-12) << k;
  }
  EXPECT_EQ(*report.byRank[0].win.rate, *report.topPick.win.rate);
  EXPECT_EQ(*report.byRank[0].returns.roi, *report.topPick.returns.roi);
}

// A dead heat for first: each of the k winners has 1/k of a win in every
// rate, and a bet returns the payoff of the horse bet on.
TEST(TopPickTest, DeadHeatGivesEachWinnerItsShareAndItsOwnPayoff) {
  HandRace heat = Race(4, {1, -2, 3});  // the top pick and row 2 finish together
  heat.winnerPayoffs = {3.20, 4.60};
  HandRace heatForSecond = Race(4, {2, 1, -3, 4});  // the top pick shares second with row 3
  HandRace heatOfThree = Race(4, {3, 2, -4, -1});   // three share second: one place of two left
  const StudyReport report = RunStudy(RacesOf({heat, heatForSecond, heatOfThree}));
  EXPECT_DOUBLE_EQ(report.topPick.win.hits, 0.5);
  EXPECT_DOUBLE_EQ(report.topPick.first2.hits, 1 + 0.5 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(report.topPick.first3.hits, 1 + 1 + 2.0 / 3);
  EXPECT_EQ(report.topPick.returns.races, 1);
  EXPECT_NEAR(*report.topPick.returns.roi, (3.20 - 2) / 2, 1e-12);
  HandRace partly = heat;
  partly.winnerPayoffs = {3.20};  // the other winner's payoff unknown: no return counted
  EXPECT_EQ(RunStudy(RacesOf({partly})).topPick.returns.races, 0);
}

TEST(TopPickTest, TiesAtTheTopAreCountedAndThePickIsTheRankingsFirst) {
  HandRace tied{
      {HorseRatings{4, 4, 4, 4, 4, 4, 4, 4}, HorseRatings{4, 4, 4, 4, 4, 4, 4, 4}, Rated(1, 1)},
      {1}};
  const RaceResult result = ResultOf(tied, 1);
  StudyRaces races;
  AddRace(races, result);
  const race::Handicap ranked = race::RankHorses(result.card);
  EXPECT_EQ(races.races[0].TopPick(), ranked.Ranking[1] - 1);
  EXPECT_TRUE(races.races[0].tieAtTop);
  const StudyReport report = RunStudy(RacesOf({tied, Race(3, {1})}));
  EXPECT_EQ(report.tiesAtTop, 1);
  EXPECT_EQ(report.topPick.win.hits, ranked.Ranking[1] == 1 ? 2 : 1);
}

}  // namespace
}  // namespace korvant::study
