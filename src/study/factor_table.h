#pragma once
// The factors a fit reads: each running horse's eight shares of the field, as
// the ranking normalises them, for the races the study keeps, in ID order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "study/study_races.h"

namespace korvant::study {

struct FactorTable {
  std::vector<float> shares;         // kFactorCount per horse
  std::vector<std::uint32_t> start;  // race r's horses: start[r] to start[r + 1] - 1
  // Race r's winners, bit i for horse i counted within the race: one, or the
  // k of a dead heat, each then weighing 1/k in a likelihood.
  std::vector<std::uint16_t> winners;

  std::size_t Races() const { return winners.size(); }
  int Horses(std::size_t race) const { return static_cast<int>(start[race + 1] - start[race]); }
  const float* Shares(std::size_t race) const {
    return shares.data() + std::size_t{start[race]} * kFactorCount;
  }
};

// Which races a fit or a count takes: all of them, all but one fold, or one
// fold alone; race r is in fold r mod folds. With `among`, only the races it
// marks (r keeps its fold all the same).
struct RaceSelection {
  int folds = 1;
  int fold = -1;  // -1: every race
  bool heldOut = false;
  const std::vector<bool>* among = nullptr;

  bool Takes(std::size_t race) const {
    if (among && !(*among)[race]) return false;
    if (fold < 0) return true;
    const bool inFold = static_cast<int>(race % static_cast<std::size_t>(folds)) == fold;
    return heldOut ? inFold : !inFold;
  }
};

// Each factor's shares of the field, exactly as the ranking computes them: the
// typed rating divided by the factor's total over the running horses, 0 when
// the total is 0. `shares` may be `ratings` or lie before it in one array.
void ShareOut(const float* ratings, int horses, float* shares);

// The factor's total over the running horses, rounded as the ranking rounds it.
float FactorTotal(const float* ratings, int horses, int factor);

}  // namespace korvant::study
