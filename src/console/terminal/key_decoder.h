#pragma once
// Incremental key decoding: bytes from the terminal and the time they came
// in, keys out. Pure: the caller supplies the clock.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/key_tables.h"

namespace korvant::console {

enum class MatchKind {
  kComplete,  // a key, `length` bytes long
  kPartial,   // the bytes so far may still become a key
  kNoMatch,   // `length` bytes that are no key and are dropped
};

struct KeyMatch {
  MatchKind kind = MatchKind::kPartial;
  std::size_t length = 0;
  DecodedKey key{};
};

// What the bytes at the start of `pending` (never empty) are. With `utf8` a
// multibyte character is one key; without it each byte is a character.
KeyMatch MatchKey(std::string_view pending, bool utf8);

// What a partial sequence is once no more bytes have come for the escape
// delay: Esc alone is the Esc key, anything else cut short is dropped.
KeyMatch SettleStale(std::string_view pending);

class KeyDecoder {
 public:
  using Tick = std::int64_t;  // milliseconds on any steady clock
  // Long enough for a sequence split by a slow link, short enough that Esc
  // answers at once.
  static constexpr Tick kEscDelay = 50;

  explicit KeyDecoder(bool utf8, Tick escDelay = kEscDelay) : utf8_(utf8), escDelay_(escDelay) {}

  void Feed(std::string_view bytes, Tick now);
  // The next complete key, or nullopt while none is complete at `now`.
  std::optional<DecodedKey> Next(Tick now);
  // When a partial sequence settles; nullopt when nothing is pending.
  std::optional<Tick> Deadline() const;
  // Drops every key complete at `now`, and also the key that the bytes still
  // pending become once they complete or their delay runs out: an Esc held
  // for its delay, or an arrow key split by a slow link, is typed ahead too.
  void DiscardTypeAhead(Tick now);

 private:
  bool utf8_;
  Tick escDelay_;
  std::string pending_;
  std::size_t discarding_ = 0;  // leading bytes of pending_ whose key is dropped
  Tick lastInput_ = 0;
};

}  // namespace korvant::console
