/*
 * Converts between places kept by horse row and rows kept in finishing order. Index 0 stands for
 * no horse, since rows and places both count from 1.
 */
#include "store/race_result.h"

#include <algorithm>

namespace korvant::store {

bool HasResult(const SavedResult& result) {
  return std::any_of(result.place.begin() + 1, result.place.end(),
                     [](std::uint8_t place) { return place != 0; });
}

std::vector<int> FinishingOrder(const SavedResult& result) {
  std::array<int, race::kFormHorses + 1> rowAt{};  // rowAt[place], 0 while unknown
  for (int row = 1; row <= race::kFormHorses; ++row) {
    const int place = result.place[static_cast<size_t>(row)];
    if (place >= 1 && place <= race::kFormHorses) rowAt[static_cast<size_t>(place)] = row;
  }
  std::vector<int> order;
  // Places 1, 2 and 4 give two rows, as the empty slot 3 ends the order.
  for (int place = 1; place <= race::kFormHorses && rowAt[static_cast<size_t>(place)] != 0; ++place)
    order.push_back(rowAt[static_cast<size_t>(place)]);
  return order;
}

SavedResult ResultInOrder(const std::vector<int>& order, std::optional<double> winPayoff) {
  SavedResult result;
  // The order 5, 2 sets place[5] to 1 and place[2] to 2.
  for (size_t k = 0; k < order.size(); ++k)
    result.place[static_cast<size_t>(order[k])] = static_cast<std::uint8_t>(k + 1);
  result.winPayoff = winPayoff;
  return result;
}

}  // namespace korvant::store
