#pragma once
// What tells the races of a card apart: the ID where the card has the column,
// else date, track and race number, the race number by its value
// (race::RaceNumberValue).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvant::card {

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
