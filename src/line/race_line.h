#pragma once
// A race's line: for each betting interest its chances, fair odds, what its
// price is worth and its Kelly stake, from the model's chances of the running
// horses and the odds recorded.

#include <optional>
#include <string>
#include <vector>

#include "line/win_chances.h"

namespace korvant::line {

struct LineInputs {
  std::vector<double> horseChances;  // p of each running horse
  std::vector<int> interestOf;       // each running horse's interest, 0 to interests - 1
  int interests = 0;
  std::vector<std::optional<double>> odds;  // each interest's, to 1, when recorded
  // pi of each interest, when every interest has odds.
  std::optional<std::vector<double>> publicChances;
  // Why no stake may be taken (a price that looks mistyped, odds missing);
  // empty when stakes may be taken.
  std::string noStakes;
  std::optional<PublicBlend> blend;  // fitted on the store's races
  double kelly = 0.25;               // the part of full Kelly staked
};

struct InterestLine {
  double model = 0;                // p, the sum of its horses'
  std::optional<double> combined;  // c
  double chance = 0;               // q: c where it exists, else p
  double fairOdds = 0;             // 1/q - 1
  std::optional<double> odds, publicChance, expectedReturn;
  double stake = 0;  // a fraction of the bankroll
  bool overlay = false;
};

struct RaceLine {
  std::vector<InterestLine> interests;
  bool staked = false;  // stakes were worked out (perhaps all 0)
};

RaceLine PriceRace(const LineInputs& inputs);

}  // namespace korvant::line
