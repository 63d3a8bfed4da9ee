#pragma once
// What tells the races of a card apart: the ID where the card has the column,
// else date, track and race number. A race number that is a whole number is
// compared by its value ("07", "7" and " 7" are one race; a spreadsheet turns
// 07 into 7), and its text is kept as written.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvant::card {

// The race number as races are compared: a whole number without leading
// zeros or blanks, any other text as it stands.
std::string RaceNumberValue(std::string_view raceNumber);
// Every text of at most two characters with the same value, the given one
// first: what a saved race may hold for the same race.
std::vector<std::string> RaceNumberSpellings(std::string_view raceNumber);

// A race's key, part by part; a part is unknown where its cell was refused.
class RaceKey {
 public:
  static constexpr std::size_t kMaxParts = 3;

  void Reset(std::size_t parts);
  void Set(std::size_t part, std::string_view value);

  bool Complete() const;
  // No part known on both sides differs: the rows may be one race's.
  bool Agrees(const RaceKey& other) const;
  // Takes the parts other knows and this key does not.
  void Learn(const RaceKey& other);
  // The whole key as one text; only for a complete key.
  std::string Joined() const;

 private:
  std::size_t parts_ = 0;
  std::array<std::string, kMaxParts> value_;
  std::array<bool, kMaxParts> known_{};
};

}  // namespace korvant::card
