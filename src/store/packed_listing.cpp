/*
 * Turns a saved race into the compact value a listing line is drawn from, and turns that value
 * back into a summary. Packing measures first and writes second, so the buffer is allocated once
 * at its exact size. Unpacking takes each piece through a bounds-checked reader and touches the
 * caller's summary only after the whole value has passed. Both directions must walk the same
 * order: flags, numbers, length bytes, then the texts.
 */
#include "store/packed_listing.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "store/race_listing.h"

namespace korvant::store {
namespace {

enum Present : unsigned char { kRanked = 1, kRunnerUp = 2, kWinner = 4, kWinPayoff = 8 };
constexpr unsigned char kAllPresent = kRanked | kRunnerUp | kWinner | kWinPayoff;
constexpr size_t kTexts = 5;
// A text's length is stored in one byte, so a text can have at most 255 characters.
constexpr size_t kLongestText = std::numeric_limits<unsigned char>::max();

// Reads the bytes in order, each read checked against the end.
class Reader {
 public:
  explicit Reader(ByteView bytes) : bytes_(bytes) {}
  const unsigned char* Take(size_t size) {
    // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + size could for a
    // huge size. A failed read leaves at_ where it was.
    if (bytes_.size() - at_ < size) return nullptr;
    const unsigned char* taken = bytes_.data() + at_;
    at_ += size;
    return taken;
  }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  ByteView bytes_;
  size_t at_ = 0;
};

std::string_view TextAt(const unsigned char* bytes, size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

std::optional<Bytes> PackListing(const SavedRace& race) {
  const std::optional<int> winner = ListedWinnerRow(race);
  const std::optional<float> runnerUp = ListedRunnerUpScore(race);
  // A payoff is looked up only beside a winner, which is why UnpackListing can refuse a payoff
  // flag that comes without a winner flag.
  const std::optional<double> payoff = winner ? race.run.Payoff(*winner) : std::nullopt;
  const std::array<std::string_view, kTexts> texts{
      race.card.RaceDate, race.card.TrackName, race.card.RaceNumber,
      ListedName(race, ListedBestRow(race)), ListedName(race, winner)};
  // The flag byte, the horse count and the five length bytes are there for every race, 1 + 4 + 5 =
  // 10 bytes before any text; a runner-up's score adds 4 and a payoff 8.
  size_t size = 1 + kFloatSize + (runnerUp ? kFloatSize : 0) + (payoff ? kDoubleSize : 0) + kTexts;
  for (const std::string_view text : texts) {
    if (text.size() > kLongestText) return std::nullopt;
    size += text.size();
  }
  Bytes out(size);
  unsigned char* at = out.data();
  *at++ = static_cast<unsigned char>((race.state == RaceState::kRanked ? kRanked : 0) |
                                     (runnerUp ? kRunnerUp : 0) | (winner ? kWinner : 0) |
                                     (payoff ? kWinPayoff : 0));
  PutFloat(at, race.card.HorseCount);
  at += kFloatSize;
  if (runnerUp) {
    PutFloat(at, *runnerUp);
    at += kFloatSize;
  }
  if (payoff) {
    PutDouble(at, *payoff);
    at += kDoubleSize;
  }
  for (const std::string_view text : texts) *at++ = static_cast<unsigned char>(text.size());
  for (const std::string_view text : texts) at = std::copy(text.begin(), text.end(), at);
  return out;
}

bool UnpackListing(ByteView bytes, RaceSummary& into) {
  Reader read(bytes);
  const unsigned char* first = read.Take(1);
  if (first == nullptr || (*first & ~kAllPresent) != 0) return false;
  const auto has = [present = *first](Present what) { return (present & what) != 0; };
  if (has(kWinPayoff) && !has(kWinner)) return false;
  const unsigned char* horses = read.Take(kFloatSize);
  const unsigned char* runnerUp = has(kRunnerUp) ? read.Take(kFloatSize) : nullptr;
  const unsigned char* payoff = has(kWinPayoff) ? read.Take(kDoubleSize) : nullptr;
  const unsigned char* lengths = read.Take(kTexts);
  // The flags are asked again because a null pointer also stands for a number that is simply
  // absent.
  if (!horses || (has(kRunnerUp) && !runnerUp) || (has(kWinPayoff) && !payoff) || !lengths)
    return false;
  size_t textSize = 0;
  for (size_t k = 0; k < kTexts; ++k) textSize += lengths[k];
  const unsigned char* text = read.Take(textSize);
  // Left() must be 0: bytes beyond the last text mean the lengths and the value disagree. The
  // texts lie end to end, so one pass checks all five.
  if (text == nullptr || read.Left() != 0 || !Printable(TextAt(text, textSize))) return false;
  into.state = has(kRanked) ? RaceState::kRanked : RaceState::kTyping;
  into.horseCount = FloatAt(horses);
  into.runnerUpScore.reset();
  if (runnerUp) into.runnerUpScore = FloatAt(runnerUp);
  into.winPayoff.reset();
  if (payoff) into.winPayoff = DoubleAt(payoff);
  std::string* const fields[] = {&into.date, &into.track, &into.raceNumber, &into.bestHorse};
  // text moves on by the old k's length before k rises, so after these four fields it points at
  // the winner's text.
  for (size_t k = 0; k < std::size(fields); text += lengths[k], ++k)
    fields[k]->assign(TextAt(text, lengths[k]));
  if (!has(kWinner)) {
    into.winner.reset();
  } else {
    if (!into.winner) into.winner.emplace();
    into.winner->assign(TextAt(text, lengths[kTexts - 1]));
  }
  return true;
}

bool Printable(std::string_view text) {
  // Eight bytes at a time, as a list of many races checks every text: a byte
  // below 32 sets its high bit in (x - 32 each) & ~x, one above 126 in
  // (x + 1 each) | x (a carry comes only from a byte whose high bit is set).
  constexpr std::uint64_t kEach = 0x0101010101010101, kHighBits = 0x80 * kEach;
  std::uint64_t outside = 0;
  size_t at = 0;
  for (; at + sizeof outside <= text.size(); at += sizeof outside) {
    std::uint64_t x = 0;
    std::memcpy(&x, text.data() + at, sizeof x);
    outside |= ((x - 32 * kEach) & ~x) | (x + kEach) | x;
  }
  if ((outside & kHighBits) != 0) return false;
  for (; at < text.size(); ++at) {
    // Subtracting 32 and narrowing to a byte folds both limits into one test: 31 becomes 255 and
    // 127 becomes 95, both above 94.
    if (static_cast<unsigned char>(text[at] - 32) > 126 - 32) return false;
  }
  return true;
}

}  // namespace korvant::store
