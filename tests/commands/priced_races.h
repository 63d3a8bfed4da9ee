#pragma once
// Saved races with their final odds, for the commands that read odds back.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rules/odds.h"
#include "support/result_fixture.h"
#include "text/printed.h"

namespace korvant::commands::testing {

// Six horses of random ratings; the winner drawn from chances in proportion
// to exp(sum of the ratings / 10); odds of the public's view of those
// chances through noise at a takeout of 17 %, to two places. In every third
// race rows 1 and 2 run coupled as entry "1" at one price.
inline store::SavedRace PricedRace(int k, std::mt19937& random) {
  store::SavedRace race = testing::FourHorses();
  race.card.HorseCount = 6;
  race.card.RaceNumber = std::to_string(k % 9 + 1);
  std::uniform_int_distribution<int> rating(1, 12);
  std::normal_distribution<double> noise(0, 0.4);
  std::vector<double> strength, seen;
  for (int row = 1; row <= 6; ++row) {
    race.card.HorseNames[row] = "Horse " + std::to_string(row);
    double sum = 0;
    for (int f = 1; f <= race::kFactorCount; ++f)
      sum += race.card.Ratings[row][f] = static_cast<float>(rating(random));
    strength.push_back(std::exp(sum / 10));
    seen.push_back(strength.back() * std::exp(noise(random)));
  }
  const bool coupled = k % 3 == 0;
  if (coupled) seen[0] = seen[1] = (seen[0] + seen[1]) / 2;
  std::discrete_distribution<int> winner(strength.begin(), strength.end());
  const int won = winner(random) + 1;
  race.run = race::RunInOrder({won});
  double total = 0;
  for (const double s : seen) total += s;
  for (int row = 1; row <= 6; ++row) {
    const double share = coupled && row <= 2 ? 2 * seen[row - 1] : seen[row - 1];
    const double odds = std::clamp(0.83 * total / share - 1, 0.05, 999.0);
    const std::string text = text::Printed("%.2f", odds);
    race.run.SetOdds(
        row, race::RecordedOdds{text, rules::ReadOdds(text, rules::OddsSource::kCard).value});
    if (coupled && row <= 2) race.run.SetEntry(row, "1");
  }
  return race;
}

}  // namespace korvant::commands::testing
