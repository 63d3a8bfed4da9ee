/*
 * Turns buffered terminal bytes into keys. Feed appends bytes and notes when they came; Next
 * classifies the front of the buffer, erases what the match consumed and goes on until it has a
 * key to return. The matching functions keep no state and read the pending bytes from their start,
 * so a partial match is simply tried again when more arrive. Once the escape delay has passed
 * since the last Feed, SettleStale decides instead, so a cut-short sequence cannot block later
 * keys.
 */
#include "console/terminal/key_decoder.h"

#include <algorithm>

namespace korvant::console {
namespace {

constexpr char kEsc = '\x1b';

KeyMatch Complete(std::size_t length, KeyId id, char32_t ch = 0) {
  return KeyMatch{MatchKind::kComplete, length, DecodedKey{id, ch}};
}
KeyMatch Partial() {
  return KeyMatch{MatchKind::kPartial, 0, {}};
}
KeyMatch Drop(std::size_t length) {
  return KeyMatch{MatchKind::kNoMatch, length, {}};
}

unsigned char ByteAt(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}
bool Between(unsigned char b, unsigned char lo, unsigned char hi) {
  return b >= lo && b <= hi;
}

// Control bytes without a case of their own become kChar with their own value, as does a byte from
// 0x80 up when the input is not UTF-8.
KeyMatch MatchSingleByte(unsigned char b) {
  switch (b) {
    case 0:
      return Complete(1, KeyId::kCtrlAt);
    case 8:
    case 127:
      return Complete(1, KeyId::kBackspace);
    case '\t':
      return Complete(1, KeyId::kTab);
    case '\r':
    case '\n':
      return Complete(1, KeyId::kEnter);
    case '\f':
      return Complete(1, KeyId::kRedraw);
    default:
      return Complete(1, KeyId::kChar, b);
  }
}

KeyMatch MatchUtf8(std::string_view s) {
  const unsigned char lead = ByteAt(s, 0);
  std::size_t length = 0;
  char32_t cp = 0;
  if (Between(lead, 0xc2, 0xdf)) {
    length = 2, cp = lead & 0x1f;
  } else if (Between(lead, 0xe0, 0xef)) {
    length = 3, cp = lead & 0x0f;
  } else if (Between(lead, 0xf0, 0xf4)) {
    length = 4, cp = lead & 0x07;
  } else {
    return Drop(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return Partial();
    // The offending byte stays pending because it may start a key: of 0xc3 'A' only 0xc3 is
    // dropped, and 'A' is read next.
    if (!Between(ByteAt(s, i), 0x80, 0xbf)) return Drop(i);
    cp = (cp << 6) | (ByteAt(s, i) & 0x3f);
  }
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  // Refuses overlong forms and surrogates: 0xe0 0x80 0x80 decodes to 0, below the 0x800 where
  // three-byte characters begin.
  if (cp < smallest || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return Drop(length);
  return Complete(length, KeyId::kChar, cp);
}

// Control sequences not in the table are read to their end and dropped, so
// that their bytes never arrive as typed characters.
KeyMatch SkipControlSequence(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && Between(ByteAt(s, i), 0x30, 0x3f)) ++i;
  while (i < s.size() && Between(ByteAt(s, i), 0x20, 0x2f)) ++i;
  if (i == s.size()) return Partial();
  // A byte that cannot end the sequence is left pending, so an Esc in the middle starts a new key.
  return Between(ByteAt(s, i), 0x40, 0x7e) ? Drop(i + 1) : Drop(i);
}

KeyMatch SkipFixedLength(std::string_view s, std::size_t length) {
  return s.size() < length ? Partial() : Drop(length);
}

std::optional<KeyMatch> MatchTable(std::string_view s) {
  bool prefix = false;
  for (const auto& row : EscapeSequences()) {
    if (s.starts_with(row.bytes)) return Complete(row.bytes.size(), row.id);
    if (row.bytes.starts_with(s)) prefix = true;
  }
  if (prefix) return Partial();
  return std::nullopt;
}

bool IsAsciiLetter(unsigned char c) {
  return Between(c, 'a', 'z') || Between(c, 'A', 'Z');
}

KeyMatch MatchEscape(std::string_view s) {
  if (s.size() == 1) return Partial();
  if (auto match = MatchTable(s)) return *match;
  const unsigned char second = ByteAt(s, 1);
  if (second == '[') {
    // The second '[' would count as a final byte in SkipControlSequence, leaving the byte after it
    // to arrive as typed text.
    if (s.size() > 2 && s[2] == '[') return SkipFixedLength(s, 4);  // Linux console keys
    return SkipControlSequence(s);
  }
  if (second == 'O') return SkipFixedLength(s, 3);
  if (IsAsciiLetter(second)) return Complete(2, KeyId::kAlt, second);
  return Complete(1, KeyId::kEsc);  // the next byte is a key of its own
}

}  // namespace

KeyMatch MatchKey(std::string_view pending, bool utf8) {
  const unsigned char first = ByteAt(pending, 0);
  if (first == kEsc) return MatchEscape(pending);
  if (first < 0x80 || !utf8) return MatchSingleByte(first);
  return MatchUtf8(pending);
}

KeyMatch SettleStale(std::string_view pending) {
  if (pending == "\x1b") return Complete(1, KeyId::kEsc);
  // MatchEscape holds Esc O back as the start of table sequences, so Alt-O is recognised only
  // here.
  if (pending == "\x1bO") return Complete(2, KeyId::kAlt, 'O');
  return Drop(pending.size());
}

void KeyDecoder::Feed(std::string_view bytes, Tick now) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastInput_ = now;
}

std::optional<DecodedKey> KeyDecoder::Next(Tick now) {
  while (!pending_.empty()) {
    KeyMatch match = MatchKey(pending_, utf8_);
    if (match.kind == MatchKind::kPartial) {
      if (now - lastInput_ < escDelay_) return std::nullopt;
      match = SettleStale(pending_);
    }
    const bool discarded = discarding_ > 0;
    // A match that begins in the discarded bytes is dropped whole, even if it ends beyond them.
    // With a lone Esc marked, discarding_ is 1; when "[A" follows, the three-byte match is
    // swallowed and min stops the unsigned count at 0.
    discarding_ -= std::min(discarding_, match.length);
    pending_.erase(0, match.length);
    if (match.kind == MatchKind::kComplete && !discarded) return match.key;
  }
  return std::nullopt;
}

void KeyDecoder::DiscardTypeAhead(Tick now) {
  while (Next(now)) {
  }
  discarding_ = pending_.size();
}

std::optional<KeyDecoder::Tick> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastInput_ + escDelay_;
}

}  // namespace korvant::console
