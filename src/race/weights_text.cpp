/*
 * Reads the eight factor weights from a comma-separated text and returns either the weights or a
 * message saying what is wrong. The text is split and trimmed, the count is checked, then each
 * number, and last the sum. The weights are returned as given, not divided by their sum.
 */
#include "race/weights_text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace korvant::race {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The parts are views into the caller's text and last only as long as it does. Empty parts count
// too: "1,2," gives three, and an empty text gives one.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t comma; (comma = text.find(',')) != std::string_view::npos;) {
    parts.push_back(Trimmed(text.substr(0, comma)));
    text.remove_prefix(comma + 1);
  }
  parts.push_back(Trimmed(text));
  return parts;
}

// A plain decimal number ("7", "-2.5", ".5"); no exponent, no infinity.
bool ReadNumber(std::string_view text, float& value) {
  // Letters are refused here, so "inf", "nan" and exponents never reach from_chars.
  if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string_view::npos)
    return false;
  // from_chars accepts a minus sign but no leading plus.
  if (text.front() == '+') text.remove_prefix(1);
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The whole part must be used up: "1.2.3" stops at the second point and is refused.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

std::variant<FactorWeights, std::string> ParseWeights(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text);
  if (parts.size() != kFactorCount)
    return "weights: " + std::to_string(kFactorCount) + " numbers separated by commas, not " +
           std::to_string(parts.size());
  FactorWeights weights{};
  double sum = 0;
  for (int j = 1; j <= kFactorCount; ++j) {
    // Parts count from 0 and weights from 1; index 0 of the weights stays 0.
    if (!ReadNumber(parts[j - 1], weights[j]))
      return "weights: \"" + std::string(parts[j - 1]) + "\" (weight " + std::to_string(j) +
             ") is not a number";
    sum += weights[j];
  }
  // A single weight may be 0 or negative as long as the sum is above 0; eight zeros are refused.
  if (!(sum > 0))
    return std::string("weights: their sum must be above 0, since each is divided by it");
  return weights;
}

}  // namespace korvant::race
