#pragma once
// The records of a text as the card reader finds them, plain lines split at
// their commas, against the CSV parser reading every byte: the two must give
// the same records, lines and stops for every text. Pure, so that the normal
// build tests the awkward cases and the card target checks every input.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvant::fuzz {

// The first difference between the two readings of text arriving in pieces
// of at most piece bytes, in words; empty when they agree.
std::string SplitDifference(std::string_view text, std::size_t piece);

}  // namespace korvant::fuzz
