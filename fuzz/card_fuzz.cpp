// The libFuzzer entry for the card reader: every input is one card file. The
// first byte sets the size of the blocks the bytes arrive in, so that block
// boundaries fall anywhere. A broken rule prints what broke and aborts, so
// that libFuzzer keeps the input as a finding.
//
// Rules: every race handed on is one the race form holds (1 to 13 horses,
// every value the form takes) and comes back unchanged when written as a card
// and read again; every problem names the file and a line from 1 on; a card
// with no problem is reported as read whole. How a race was run holds
// together: each place is one horse's and within the field, a payoff goes
// with a winner, a scratched horse has no place; and it reads back unchanged.
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "card/byte_source.h"
#include "card/card_reader.h"
#include "card/card_writer.h"
#include "card/field_rules.h"

namespace {

using korvant::card::CardRace;

[[noreturn]] void Broken(const std::string& rule) {
  std::fprintf(stderr, "KORVANT card rule broken: %s\n", rule.c_str());
  std::abort();
}

bool SameRace(const korvant::race::RaceCard& a, const korvant::race::RaceCard& b) {
  return a.RaceDate == b.RaceDate && a.TrackName == b.TrackName && a.RaceNumber == b.RaceNumber &&
         a.HorseCount == b.HorseCount && a.HorseNames == b.HorseNames && a.Ratings == b.Ratings;
}

void CheckRun(const CardRace& race) {
  const int horses = static_cast<int>(race.card.HorseCount);
  std::bitset<korvant::race::kFormHorses + 1> placed;
  for (int row = 1; row <= korvant::race::kFormHorses; ++row) {
    const int place = race.run.Place(row);
    const bool scratched = race.run.Scratched(row);
    const std::optional<double> payoff = race.run.Payoff(row);
    if (payoff && !(place == 1 && *payoff > 0)) Broken("a payoff beside no winner, or not above 0");
    if (row > horses && (place != 0 || scratched)) Broken("a run on a row past the horses");
    if (place == 0) continue;
    if (place > horses) Broken("a place beyond the field");
    if (placed[static_cast<std::size_t>(place)]) Broken("a place given twice");
    if (scratched) Broken("a scratched horse with a place");
    placed.set(static_cast<std::size_t>(place));
  }
}

void CheckRoundTrip(const CardRace& race) {
  std::ostringstream card;
  korvant::card::WriteCardHeader(card, true);
  korvant::card::WriteCardRace(card, race.card, 1, &race.run);
  const std::string text = card.str();
  korvant::card::TextSource source(text);
  int races = 0;
  const bool ok = korvant::card::ReadCard(
      source, "again.csv",
      {[&](const CardRace& back) {
         ++races;
         if (!SameRace(back.card, race.card)) Broken("a written race reads back changed");
         if (back.run != race.run) Broken("a written run reads back changed");
       },
       [](const std::string& problem) { Broken("a written race is refused: " + problem); }});
  if (!ok || races != 1) Broken("a written race does not read back as one race");
}

void CheckRace(const CardRace& race) {
  if (!korvant::card::CardCanCarry(race.card)) Broken("a race the form cannot hold was read");
  if (race.line < 2) Broken("a race starts before the line after the header");
  CheckRun(race);
  CheckRoundTrip(race);
}

void CheckProblem(const std::string& problem) {
  constexpr std::string_view kName = "fuzz.csv:";
  if (problem.compare(0, kName.size(), kName) != 0)
    Broken("a problem without the file: " + problem);
  const char digit = problem.size() > kName.size() ? problem[kName.size()] : '\0';
  if (digit < '1' || digit > '9') Broken("a problem without a line: " + problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  korvant::card::TextSource source(text, piece);
  int problems = 0;
  const bool ok = korvant::card::ReadCard(source, "fuzz.csv",
                                          {CheckRace, [&problems](const std::string& problem) {
                                             ++problems;
                                             CheckProblem(problem);
                                           }});
  if (ok != (problems == 0)) Broken("the verdict does not match the problems reported");
  return 0;
}
