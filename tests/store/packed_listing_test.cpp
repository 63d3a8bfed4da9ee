// What `list` shows of a race, packed into one value by every save: it
// unpacks to the line a full reading of the race gives, and bytes it does not
// write are refused, never read past.
#include "store/packed_listing.h"

#include <gtest/gtest.h>

#include <functional>

#include "store/race_listing.h"
#include "support/store_fixture.h"

namespace korvant::store {
namespace {

SavedRace Ranked() {
  SavedRace race = testing::FullRace();
  race.state = RaceState::kRanked;
  race.ranking = testing::SampleRanking();
  return race;
}

// A race of each kind the listing tells apart.
std::vector<std::pair<const char*, SavedRace>> ListedKinds() {
  std::vector<std::pair<const char*, SavedRace>> kinds;
  kinds.emplace_back("typing", testing::FullRace());
  kinds.emplace_back("ranked", Ranked());
  SavedRace one = Ranked();
  one.ranking->order = {4};
  one.card.HorseCount = 1;
  kinds.emplace_back("one horse ranked, no runner-up", one);
  SavedRace paid = Ranked();
  paid.run = race::RunInOrder({7, 1, 2}, 99999.99);
  kinds.emplace_back("a winner and its payoff", paid);
  SavedRace unpaid = Ranked();
  unpaid.run = race::RunInOrder({13});
  kinds.emplace_back("a winner without a payoff", unpaid);
  SavedRace deadHeat = Ranked();
  deadHeat.run.SetPlace(9, 1);
  deadHeat.run.SetPlace(4, 1);
  deadHeat.run.SetPayoff(9, 2.2);
  kinds.emplace_back("a dead heat, the second winner paid", deadHeat);
  return kinds;
}

// A line of another race, so that each value unpacked over it must be set.
RaceSummary Stale() {
  SavedRace other = Ranked();
  other.card.TrackName = "Aqueduct";
  other.run = race::RunInOrder({2}, 4.4);
  return SummaryOf(other);
}

TEST(PackedListing, UnpacksToTheLineOfTheWholeRace) {
  for (const auto& [what, race] : ListedKinds()) {
    const std::optional<Bytes> packed = PackListing(race);
    ASSERT_TRUE(packed) << what;
    RaceSummary line = Stale();
    ASSERT_TRUE(UnpackListing(*packed, line)) << what;
    const RaceSummary whole = SummaryOf(race);
    EXPECT_EQ(line.date, whole.date) << what;
    EXPECT_EQ(line.track, whole.track) << what;
    EXPECT_EQ(line.raceNumber, whole.raceNumber) << what;
    EXPECT_EQ(line.horseCount, whole.horseCount) << what;
    EXPECT_EQ(line.state, whole.state) << what;
    EXPECT_EQ(line.bestHorse, whole.bestHorse) << what;
    EXPECT_EQ(line.runnerUpScore, whole.runnerUpScore) << what;
    EXPECT_EQ(line.winner, whole.winner) << what;
    EXPECT_EQ(line.winPayoff, whole.winPayoff) << what;
  }
}

// A text the format cannot hold is not cut: the race is listed from its row.
TEST(PackedListing, TextLongerThanTheFormatHoldsIsNotPacked) {
  SavedRace race = Ranked();
  race.card.TrackName = std::string(255, 'T');
  EXPECT_TRUE(PackListing(race));
  race.card.TrackName += 'T';
  EXPECT_FALSE(PackListing(race));
}

TEST(PackedListing, BytesItDoesNotWriteAreRefused) {
  SavedRace race = Ranked();
  race.run = race::RunInOrder({2, 1}, 6.8);
  const Bytes sound = *PackListing(race);
  // The five lengths follow the flags, the horse count, the runner-up's
  // score and the payoff; the texts follow them.
  const size_t lengths = 1 + 4 + 4 + 8, texts = lengths + 5;
  const struct {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"nothing", [](Bytes& b) { b.clear(); }},
      {"the flags alone", [](Bytes& b) { b.resize(1); }},
      {"a flag of no meaning", [](Bytes& b) { b[0] |= 16; }},
      {"a payoff without a winner", [](Bytes& b) { b[0] &= static_cast<unsigned char>(~4); }},
      {"cut by a byte", [](Bytes& b) { b.pop_back(); }},
      {"a byte more", [](Bytes& b) { b.push_back('x'); }},
      {"a text longer than the bytes", [&](Bytes& b) { b[lengths + 1] += 1; }},
      {"every length at its most", [&](Bytes& b) { std::fill_n(b.begin() + lengths, 5, 255); }},
      {"an escape in the date", [&](Bytes& b) { b[texts] = 27; }},
      {"a delete in the winner", [](Bytes& b) { b.back() = 127; }},
      {"a byte past 127 in the track", [&](Bytes& b) { b[texts + 9] = 0xC3; }},
  };
  for (const auto& c : cases) {
    Bytes bytes = sound;
    c.damage(bytes);
    RaceSummary line;
    EXPECT_FALSE(UnpackListing(bytes, line)) << c.what;
  }
  RaceSummary line;
  EXPECT_TRUE(UnpackListing(sound, line));
  EXPECT_EQ(line.winner, race.card.HorseNames[2]);
}

// Codes 32 to 126 only, wherever a byte stands and whatever stands beside it.
TEST(PackedListing, PrintableIsCodes32To126) {
  const auto printable = [](int code) { return code >= 32 && code <= 126; };
  for (const size_t size : {1u, 7u, 8u, 9u, 16u, 19u}) {
    for (size_t at = 0; at < size; ++at) {
      for (int code = 0; code < 256; ++code) {
        std::string text(size, 'A');
        text[at] = static_cast<char>(code);
        ASSERT_EQ(Printable(text), printable(code)) << size << " " << at << " " << code;
      }
    }
  }
  // Two bytes side by side in a word of eight, each of every code.
  for (int left = 0; left < 256; ++left) {
    for (int right = 0; right < 256; ++right) {
      std::string text(9, '~');
      text[3] = static_cast<char>(left);
      text[4] = static_cast<char>(right);
      ASSERT_EQ(Printable(text), printable(left) && printable(right)) << left << " " << right;
    }
  }
  EXPECT_TRUE(Printable(""));
}

}  // namespace
}  // namespace korvant::store
