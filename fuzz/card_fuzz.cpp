// The libFuzzer entry for the card reader and writer: every input is one card
// file. The first byte sets the size of the blocks the bytes arrive in, so
// that block boundaries fall anywhere. A broken rule prints what broke and
// aborts, so that libFuzzer keeps the input as a finding.
//
// Rules: every race handed on is one the race form holds (1 to 13 horses,
// every value the form takes) and comes back unchanged when written as a card
// and read again; every problem names the file and a line from 1 on; a card
// with no problem is reported as read whole. How a race was run holds
// together: the places are within the field and follow on as a finish can
// (horses that finish together share a place), a payoff goes with a winner, a scratched horse has
// no place, odds read as their text says and an entry mark is one the rule takes; and it reads
// back unchanged, but for odds, which a card carries as their value to four places. All the races
// read, written as one card, read back as the same races in the same order; that card is UTF-8
// text, lines ended by CR LF, and no cell of it is one a spreadsheet takes for a formula. Reading
// holds at most kReadingPeak of heap at once, however long the input. The records found with
// plain lines split at their commas are the CSV parser's alone, in the input's blocks and in
// whole ones.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "card/byte_source.h"
#include "card/card_reader.h"
#include "card/card_writer.h"
#include "card/csv_records.h"
#include "card/field_rules.h"
#include "card_cells.h"
#include "heap_peak.h"
#include "record_split_check.h"
#include "rules/entry_mark.h"
#include "rules/odds.h"

namespace {

using korvant::card::CardRace;
using korvant::fuzz::HeapPeak;

// A card written with every optional column: how the race was run and bet.
constexpr korvant::card::OptionalColumns kEveryColumn{true, true};

// Pieces as large as the reader's blocks: a file's lines lie whole in them.
constexpr std::size_t kWholeBlocks = std::size_t{64} << 10;

// The most memory reading a card may take, for any input.
constexpr std::size_t kReadingPeak = std::size_t{16} << 20;

[[noreturn]] void Broken(const std::string& rule) {
  std::fprintf(stderr, "KORVANT card rule broken: %s\n", rule.c_str());
  std::abort();
}

bool SameRace(const korvant::race::RaceCard& a, const korvant::race::RaceCard& b) {
  return a.RaceDate == b.RaceDate && a.TrackName == b.TrackName && a.RaceNumber == b.RaceNumber &&
         a.HorseCount == b.HorseCount && a.HorseNames == b.HorseNames && a.Ratings == b.Ratings;
}

// Odds kept as written read as their value by the card's rule, within the
// board's range; an entry mark is one the rule gives back unchanged.
void CheckBetting(const korvant::race::RaceRun& run, int row) {
  using namespace korvant::rules;
  if (const auto& odds = run.Odds(row)) {
    const OddsRead read = ReadOdds(odds->text, OddsSource::kCard);
    if (!read.Good() || read.value != odds->value) Broken("odds kept apart from their text");
    if (odds->value < kLowestOdds || odds->value > kHighestOdds) Broken("odds off the board");
  }
  const EntryMarkRead entry = ReadEntryMark(run.Entry(row));
  if (!entry.Good() || entry.mark != run.Entry(row)) Broken("an entry mark the rule refuses");
}

// The run as a card brings it back: the odds as their value, a decimal of
// up to four places, and that decimal as their text.
korvant::race::RaceRun AsWritten(const korvant::race::RaceRun& run) {
  using namespace korvant::rules;
  korvant::race::RaceRun written = run;
  for (int row = 1; row <= korvant::race::kFormHorses; ++row) {
    const auto& odds = run.Odds(row);
    if (!odds) continue;
    const std::optional<std::string> text = OddsValueText(odds->value);
    if (!text) Broken("odds the writer cannot write");
    written.SetOdds(row,
                    korvant::race::RecordedOdds{*text, ReadOdds(*text, OddsSource::kCard).value});
  }
  return written;
}

void CheckRun(const CardRace& race) {
  const int horses = static_cast<int>(race.card.HorseCount);
  std::array<int, korvant::race::kFormHorses + 1> atPlace{};  // horses at each place
  for (int row = 1; row <= korvant::race::kFormHorses; ++row) {
    const int place = race.run.Place(row);
    const bool scratched = race.run.Scratched(row);
    const std::optional<double> payoff = race.run.Payoff(row);
    if (payoff && !(place == 1 && *payoff > 0)) Broken("a payoff beside no winner, or not above 0");
    const bool betting = race.run.Odds(row) || !race.run.Entry(row).empty();
    if (row > horses && (place != 0 || scratched || betting))
      Broken("a run on a row past the horses");
    CheckBetting(race.run, row);
    if (place == 0) continue;
    if (place > horses) Broken("a place beyond the field");
    if (scratched) Broken("a scratched horse with a place");
    ++atPlace[static_cast<std::size_t>(place)];
  }
  // Horses that finish together share a place, and the next place counts
  // them all: after k horses at place p, places p + 1 to p + k - 1 are no one's.
  for (int place = 1; place <= horses; ++place) {
    const int together = atPlace[static_cast<std::size_t>(place)];
    for (int next = place + 1; next < place + together && next <= horses; ++next) {
      if (atPlace[static_cast<std::size_t>(next)] != 0)
        Broken("place " + std::to_string(next) + " after " + std::to_string(together) +
               " horses at place " + std::to_string(place));
    }
  }
}

// Reads a card the harness wrote, which must hold no problem.
void ReadWritten(const std::string& text, const std::function<void(const CardRace&)>& race) {
  korvant::card::TextSource source(text);
  const bool ok = korvant::card::ReadCard(
      source, "again.csv",
      {race, [&text](const std::string& problem) {
         Broken("a written race is refused: " + problem + "\nThe card written:\n" + text);
       }});
  if (!ok) Broken("a written card is not read whole");
}

void CheckRoundTrip(const CardRace& race) {
  std::ostringstream card;
  korvant::card::WriteCardHeader(card, kEveryColumn);
  korvant::card::WriteCardRace(card, race.card, 1, race.run, kEveryColumn);
  int races = 0;
  ReadWritten(card.str(), [&](const CardRace& back) {
    ++races;
    if (!SameRace(back.card, race.card)) Broken("a written race reads back changed");
    if (back.run != AsWritten(race.run)) Broken("a written run reads back changed");
  });
  if (races != 1) Broken("a written race does not read back as one race");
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

// All the races of a card as one card, each under its own ID or, without
// one, under its place in the card.
class CardCopy {
 public:
  CardCopy() { korvant::card::WriteCardHeader(text_, kEveryColumn); }
  void Add(const CardRace& race) {
    ++races_;
    korvant::card::WriteCardRace(text_, race.card, race.id.value_or(races_), race.run,
                                 kEveryColumn);
  }
  std::string Text() const { return text_.str(); }
  std::int64_t Races() const { return races_; }

 private:
  std::ostringstream text_;
  std::int64_t races_ = 0;
};

void CheckWrittenCells(const std::string& text) {
  if (const std::string fault = korvant::fuzz::TextFault(text); !fault.empty()) Broken(fault);
  korvant::card::TextSource source(text);
  const auto stop = korvant::card::ReadRecords(
      source, [](int line, const std::vector<std::string_view>& fields, std::string_view) {
        for (std::string_view cell : fields) {
          if (korvant::fuzz::LiveFormula(cell))
            Broken("line " + std::to_string(line) +
                   " of a written card holds a formula: " + std::string(cell));
        }
      });
  if (stop) Broken("a written card is not CSV: " + stop->problem);
}

// The copy reads back as the same races, in the same order: written again,
// they give the same text.
void CheckCopy(const CardCopy& copy) {
  if (copy.Races() == 0) return;  // a card of no race is refused as empty
  const std::string text = copy.Text();
  CheckWrittenCells(text);
  CardCopy again;
  ReadWritten(text, [&again](const CardRace& race) { again.Add(race); });
  if (again.Races() != copy.Races()) Broken("a written card reads back as other races");
  if (again.Text() != text) Broken("a written card reads back changed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HeapPeak::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  korvant::card::TextSource source(text, piece);
  int problems = 0;
  CardCopy copy;
  HeapPeak::Start();
  const bool ok = korvant::card::ReadCard(source, "fuzz.csv",
                                          {[&copy](const CardRace& race) {
                                             HeapPeak::Pause();
                                             CheckRace(race);
                                             copy.Add(race);
                                             HeapPeak::Resume();
                                           },
                                           [&problems](const std::string& problem) {
                                             HeapPeak::Pause();
                                             ++problems;
                                             CheckProblem(problem);
                                             HeapPeak::Resume();
                                           }});
  const std::size_t peak = HeapPeak::Stop();
  if (peak > kReadingPeak)
    Broken("reading took " + std::to_string(peak >> 10) + " KiB of heap at once");
  if (ok != (problems == 0)) Broken("the verdict does not match the problems reported");
  CheckCopy(copy);
  for (std::size_t blocks : {piece, kWholeBlocks}) {
    if (const std::string difference = korvant::fuzz::SplitDifference(text, blocks);
        !difference.empty())
      Broken("the split records differ from the parser's: " + difference);
  }
  return 0;
}
