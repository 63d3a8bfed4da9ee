#pragma once
// Race IDs as a short text of ranges: "4-9, 12, 15-16".

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvant::commands {

class IdRanges {
 public:
  void Add(std::int64_t id);
  std::string Text() const;

 private:
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges_;
};

}  // namespace korvant::commands
