#pragma once
// What `list` shows of a race in one value, kept beside the race by every
// save so that a listed line is read from a single short column. A BLOB in
// the store's own little-endian format:
//   byte 0       what is there: 1 ranked, 2 a runner-up's score, 4 a winner,
//                8 a win payoff (only with a winner); no other bit
//   4 bytes      the horse count, a float
//   4 bytes      the runner-up's score, a float, when there is one
//   8 bytes      the win payoff, a double, when there is one
//   5 bytes      the lengths of the five texts below
//   the texts    race date, track, race number, best horse, winner
// Pure.

#include <optional>
#include <string_view>

#include "store/packed_values.h"
#include "store/race_store.h"

namespace korvant::store {

// The listed values of a sound race; nullopt when a text is too long for the
// format (such a race is listed from its whole row).
std::optional<Bytes> PackListing(const SavedRace& race);

// Fills the listed values of `into` (all but its ID and save time), reusing
// the room of its texts: false when the bytes are not what PackListing
// writes or a text is not printable, as each goes to a terminal.
bool UnpackListing(ByteView bytes, RaceSummary& into);

// Codes 32 to 126 only: a text that may go to a terminal as it is.
bool Printable(std::string_view text);

}  // namespace korvant::store
