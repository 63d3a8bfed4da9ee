// `korvant list` over a real store in a temporary folder.
#include "commands/list_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "commands/command_status.h"
#include "race/printout.h"
#include "support/store_fixture.h"

namespace korvant::commands {
namespace {

using namespace std::chrono;
using store::RaceState;
using store::SavedRace;

// A line feed at the end adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
// The tests count on this when they compare sizes.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ListCommandTest : public ::testing::Test {
 protected:
  // Saves a race at the given time; its ID.
  store::RaceId Save(SavedRace race, system_clock::time_point when) {
    // The clock is set before the store is opened and the race inserted, since the list sorts and
    // prints the time of saving. It stays at that time afterwards, so a later use of clock.now
    // means the last save.
    clock.now = when;
    auto races = store::testing::OpenStore(path, store::RaceStore::Mode::kCreate, clock.Clock());
    races->Insert(race);
    // Insert writes the new ID into the race it is given. The parameter is a copy, so a caller's
    // race is not changed and can be saved again.
    return race.id;
  }
  // The short form for tests without filters: the last two values are pending and track.
  int List(bool all, ListFormat format) { return List({path, all, format, false, std::nullopt}); }
  int List(const ListRequest& request) {
    out.str("");
    err.str("");
    return testing::StatusOfRun(err, [&] { return ListRaces(request, out, err); });
  }
  // The IDs listed in the TSV, in order.
  std::vector<store::RaceId> ListedIds() {
    std::vector<store::RaceId> listed;
    // stoll reads the digits at the start of a row and stops at the first tab. A row that does not
    // begin with a number would throw and fail the test.
    for (const std::string& line : Lines(out.str())) listed.push_back(std::stoll(line));
    return listed;
  }

  store::testing::TempFolder folder;
  store::testing::ManualClock clock;
  // Initialized from folder, so it has to be declared after it.
  std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
};

std::vector<std::string> TsvCells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  // getline reports no empty cell after a final tab, so it is added here: "a\t\t" gives two cells
  // from the loop and the third from this line. Races without a result end this way, and they must
  // still count 11 fields.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

SavedRace RankedRace() {
  SavedRace race = store::testing::FullRace();
  race.state = RaceState::kRanked;
  race.ranking = store::testing::SampleRanking();
  // Puts row 2 first and row 1 second, so the best horse is not simply the first on the card. The
  // tests that set scores[0] change the runner-up.
  race.ranking->order = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  return race;
}

// RankedRace with horse 3 the winner (row 2 second) and its payoff.
SavedRace FinishedRace(std::optional<double> payoff) {
  SavedRace race = RankedRace();
  // Adding a result leaves the state at ranked; what the list calls pending follows from the
  // result and not from a state of its own.
  race.run = race::RunInOrder({3, 2}, payoff);
  return race;
}

SavedRace ShortRace() {
  SavedRace race;
  race.card.RaceDate = "  /  /  ";
  race.card.TrackName = "Santa Anita Park Downs";
  // Cuts the 22 characters to 20, leaving "Santa Anita Park Dow". The TSV shows that text whole,
  // while the table has room for "Santa Anita" only.
  race.card.TrackName.resize(20);
  race.card.RaceNumber = "3";
  race.card.HorseCount = 0;
  return race;
}

TEST_F(ListCommandTest, MissingStoreHasNoRacesAndIsNotCreated) {
  EXPECT_EQ(List(false, ListFormat::kText), 0);
  EXPECT_EQ(out.str(), "No saved races yet.\n");
  // For a missing store the TSV is empty, with no heading or message, so a program reading it
  // simply finds no rows.
  EXPECT_EQ(List(true, ListFormat::kTsv), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ListCommandTest, TableAndTsvShowEachRaceNewestFirst) {
  // Saved from newest to oldest, so the IDs rise while the times fall. A list sorted by ID would
  // come out in the opposite order and fail.
  const auto finished =
      Save(FinishedRace(1234.5), sys_days{year{2026} / 12 / 23} + hours{19} + minutes{1});
  const auto ranked = Save(RankedRace(), sys_days{year{2026} / 12 / 23} + hours{18} + minutes{5});
  const auto typing = Save(ShortRace(), sys_days{year{2025} / 3 / 9} + hours{7});
  ASSERT_EQ(List(false, ListFormat::kText), 0);
  // The ID column is six wide, and five blanks fill it only for an ID of one digit, which holds
  // for the three races of this new store.
  const auto id = [](store::RaceId race) { return "     " + std::to_string(race); };
  EXPECT_EQ(Lines(out.str()),
            (std::vector<std::string>{
                "    ID Date     Track       No Hs State  Best horse     Winner           Payoff",
                id(finished) + " 06/14/91 Santa Anita 07 13 ranked 100% Pure      Drop' TABLE--"
                               "   1234.50",
                id(ranked) + " 06/14/91 Santa Anita 07 13 ranked 100% Pure      result due",
                id(typing) + "   /  /   Santa Anita 3   0 typing",
            }));
  ASSERT_EQ(List(false, ListFormat::kTsv), 0);
  EXPECT_EQ(Lines(out.str()),
            (std::vector<std::string>{
                std::to_string(finished) +
                    "\t2026-12-23 19:01:00\t06/14/91\tSanta Anita Park\t07\t13\tranked\t"
                    "100% Pure\t100.0\tDrop' TABLE--\t1234.50",
                std::to_string(ranked) +
                    "\t2026-12-23 18:05:00\t06/14/91\tSanta Anita Park\t07\t13\tranked\t"
                    "100% Pure\t100.0\t\t",
                std::to_string(typing) +
                    "\t2025-03-09 07:00:00\t  /  /  \tSanta Anita Park Dow\t3\t0\ttyping\t\t\t\t",
            }));
  EXPECT_EQ(err.str(), "");
}

// What the list says of a race's result, in the table and in the TSV's last
// two fields: the winner (the first by row after a dead heat) and its payoff.
TEST_F(ListCommandTest, ResultIsTheWinnerAndItsPayoff) {
  race::RaceRun deadHeat;
  // Row 5 is placed before row 2 on purpose: the expected winner is the lower row with its own
  // payoff of 3.10, whichever was entered first.
  deadHeat.SetPlace(5, 1);
  deadHeat.SetPlace(2, 1);
  deadHeat.SetPayoff(2, 3.1);
  deadHeat.SetPayoff(5, 4.2);
  race::RaceRun placesOnly;
  // A result with a second place but no winner still counts as due.
  placesOnly.SetPlace(4, 2);
  const struct {
    const char* what;
    std::optional<race::RaceRun> run;
    RaceState state;
    const char* shown;  // the table's Winner and Payoff, as printed
    const char* winner;
    const char* payoff;
  } cases[] = {
      {"winner and payoff", race::RunInOrder({3, 2}, 12.4), RaceState::kRanked,
       "Drop' TABLE--     12.40", "Drop' TABLE--", "12.40"},
      {"winner without a payoff", race::RunInOrder({1}), RaceState::kRanked, "O'Brien's \"Bes",
       "O'Brien's \"Best\"", ""},
      {"dead heat", deadHeat, RaceState::kRanked, "100% Pure          3.10", "100% Pure", "3.10"},
      {"second place only", placesOnly, RaceState::kRanked, "result due", "", ""},
      {"ranked, no result", std::nullopt, RaceState::kRanked, "result due", "", ""},
      {"typing with a winner", race::RunInOrder({6}, 2), RaceState::kTyping,
       "A                  2.00", "A", "2.00"},
  };
  for (const auto& c : cases) {
    SavedRace race = RankedRace();
    race.state = c.state;
    if (c.run) race.run = *c.run;
    Save(race, clock.now);
    ASSERT_EQ(List(false, ListFormat::kText), 0) << c.what;
    const std::string line = Lines(out.str()).at(1);
    // The Winner column starts at offset 56. The min keeps substr from throwing on a shorter line,
    // which then compares as empty text and fails with the case's name.
    EXPECT_EQ(line.substr(std::min(line.size(), size_t{56})), c.shown) << c.what;
    ASSERT_EQ(List(false, ListFormat::kTsv), 0) << c.what;
    const std::vector<std::string> cells = TsvCells(Lines(out.str()).at(0));
    ASSERT_EQ(cells.size(), 11u) << c.what;
    EXPECT_EQ(cells[9], c.winner) << c.what;
    EXPECT_EQ(cells[10], c.payoff) << c.what;
    store::testing::RunSql(path, "DELETE FROM races");
  }
}

// --pending and --track narrow the list; a damaged race is listed whatever
// the filters, and the last 20 are the last 20 that pass.
TEST_F(ListCommandTest, FiltersNarrowTheList) {
  SavedRace aqueduct = FinishedRace(5.0);
  aqueduct.card.TrackName = "Aqueduct";
  SavedRace pendingAqueduct = RankedRace();
  // Differs from the other race's track in case and trailing blanks, both of which the filter
  // ignores. It does compare the whole name, so "Aque" finds nothing below.
  pendingAqueduct.card.TrackName = "AQUEDUCT  ";
  // Each race is saved some minutes after the one before, so the expected lists run backwards
  // through these variables. The unranked race is not pending, although it has no result either.
  const auto typing = Save(ShortRace(), clock.now + minutes(1));
  const auto finished = Save(FinishedRace(5.0), clock.now + minutes(2));
  const auto pending = Save(RankedRace(), clock.now + minutes(3));
  const auto aqueductDone = Save(aqueduct, clock.now + minutes(4));
  const auto aqueductDue = Save(pendingAqueduct, clock.now + minutes(5));
  const struct {
    bool pending;
    std::optional<std::string> track;
    std::vector<store::RaceId> listed;
  } cases[] = {
      {false, std::nullopt, {aqueductDue, aqueductDone, pending, finished, typing}},
      {true, std::nullopt, {aqueductDue, pending}},
      {false, "aqueduct", {aqueductDue, aqueductDone}},
      {false, "Aqueduct ", {aqueductDue, aqueductDone}},
      {true, "Aqueduct", {aqueductDue}},
      {false, "Aque", {}},
      {false, "santa anita park", {pending, finished}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(List({path, false, ListFormat::kTsv, c.pending, c.track}), 0);
    EXPECT_EQ(ListedIds(), c.listed) << c.pending << " " << c.track.value_or("-");
  }
  ASSERT_EQ(List({path, false, ListFormat::kText, true, "Belmont"}), 0);
  EXPECT_EQ(out.str(), "No saved race matches.\n");

  // An unknown state makes the race unreadable. It would fail both filters used next, yet it must
  // be listed, and the status becomes 1.
  store::testing::RunSql(path, "UPDATE races SET state = 'x' WHERE id = " + std::to_string(typing));
  ASSERT_EQ(List({path, false, ListFormat::kTsv, true, "Aqueduct"}), 1);
  EXPECT_EQ(ListedIds(), (std::vector<store::RaceId>{aqueductDue, typing}));
}

TEST_F(ListCommandTest, LastTwentyAreTheLastTwentyThatPass) {
  std::vector<store::RaceId> pending;
  const auto start = clock.now;
  for (int k = 0; k < 30; ++k) {
    // Race k is k minutes older than the start, and every second one is pending: 15 of the 30. The
    // five saved below are over an hour old, which brings the pending ones to 20.
    const auto id = Save(k % 2 == 0 ? RankedRace() : FinishedRace(3), start - minutes(k));
    if (k % 2 == 0) pending.push_back(id);
  }
  for (int k = 0; k < 5; ++k) pending.push_back(Save(RankedRace(), start - hours(1) - minutes(k)));
  ASSERT_EQ(List({path, false, ListFormat::kTsv, true, std::nullopt}), 0);
  // All 20 pending races are expected. If the list took the newest 20 races first and filtered
  // afterwards, only the 10 with even k below 20 would be left.
  EXPECT_EQ(ListedIds(), std::vector<store::RaceId>(pending.begin(), pending.begin() + 20));
  ASSERT_EQ(List({path, true, ListFormat::kTsv, true, std::nullopt}), 0);
  EXPECT_EQ(ListedIds(), pending);
}

// A spreadsheet opening the TSV takes no text for a formula, blanks before it or not.
TEST_F(ListCommandTest, TsvGuardsTextsAsACardDoes) {
  SavedRace race = RankedRace();
  race.card.TrackName = "=HYPERLINK(\"x\")";
  race.card.RaceNumber = "-1";
  // Row 2 is ranked first, so this name lands in the best horse's cell; row 3 is the winner and
  // fills cell 9. The four texts cover the signs =, -, @ and +.
  race.card.HorseNames[2] = " @Sum";
  race.card.HorseNames[3] = "+Win";
  race.run = race::RunInOrder({3}, 4.2);
  const auto id = Save(race, clock.now);
  ASSERT_EQ(List(false, ListFormat::kTsv), 0) << err.str();
  const std::vector<std::string> cells = TsvCells(Lines(out.str()).at(0));
  ASSERT_EQ(cells.size(), 11u);
  EXPECT_EQ(cells[0], std::to_string(id));
  // The guard is an apostrophe in front. The rest of the text stays as it is: the quotes are not
  // doubled, and the leading blank of " @Sum" is kept.
  EXPECT_EQ(cells[3], "'=HYPERLINK(\"x\")");
  EXPECT_EQ(cells[4], "'-1");
  EXPECT_EQ(cells[7], "' @Sum");
  EXPECT_EQ(cells[9], "'+Win");
}

TEST_F(ListCommandTest, LastTwentyUnlessAll) {
  std::vector<store::RaceId> ids;
  const auto start = clock.now;
  for (int k = 0; k < 25; ++k)
    ids.push_back(Save(store::testing::FullRace(), start + minutes(25 - k)));
  // Saved earlier and earlier: the first ID is the newest.
  ASSERT_EQ(List(false, ListFormat::kTsv), 0);
  EXPECT_EQ(ListedIds(), std::vector<store::RaceId>(ids.begin(), ids.begin() + 20));
  ASSERT_EQ(List(true, ListFormat::kTsv), 0);
  EXPECT_EQ(ListedIds(), ids);
  ASSERT_EQ(List(false, ListFormat::kText), 0);
  EXPECT_EQ(Lines(out.str()).size(), 21u);  // the heading and twenty races
}

// The runner-up's score as the results screen shows it: rounded to two
// decimals, then by the picture's decimal text half up, never printf's
// rounding of the binary value.
TEST_F(ListCommandTest, RunnerUpScoreIsShownAsTheResultsScreenShowsIt) {
  const struct {
    float score;
    const char* shown;
  } cases[] = {{45.649f, "45.7"}, {96.149f, "96.2"}, {0.25f, "0.3"}, {-99.5f, "-99.5"}};
  // Rounding twice matters: 45.649 becomes 45.65 and then 45.7, where a single rounding to one
  // decimal would give 45.6. 0.25 is an exact tie in binary, which printf commonly rounds to 0.2.
  for (const auto& c : cases) {
    SavedRace race = RankedRace();
    race.ranking->scores[0] = c.score;  // row 1, ranked second
    Save(race, clock.now);
    ASSERT_EQ(List(false, ListFormat::kTsv), 0);
    // The earlier cases' races are still in the store with the same time. The first row is this
    // case's because, among equal times, the race saved last is listed first.
    const std::vector<std::string> cells = TsvCells(Lines(out.str())[0]);
    EXPECT_EQ(cells.at(8), c.shown) << c.score;
    EXPECT_EQ(cells.at(8), race::ShownScore(c.score)) << c.score;
  }
}

TEST_F(ListCommandTest, WidestValuesFitSeventyNineColumns) {
  SavedRace race = RankedRace();
  race.card.TrackName = std::string(20, 'W');
  race.card.HorseNames[2] = std::string(17, 'M');
  race.card.RaceNumber = "99";
  // A negative count is no real field size, but it fills both places of the Hs column.
  race.card.HorseCount = -9;
  race.ranking->scores[0] = -99.5f;
  race.card.HorseNames[4] = std::string(17, 'W');
  race.run = race::RunInOrder({4}, 99999.99);
  Save(race, clock.now);
  Save(RankedRace(), clock.now);  // "result due"
  ASSERT_EQ(List(false, ListFormat::kText), 0);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  // The wide race was saved first, so at equal times it comes last. Its payoff must end the line
  // uncut, which the width check alone would not show.
  EXPECT_EQ(lines[2].substr(lines[2].size() - 8), "99999.99");
}

TEST_F(ListCommandTest, DamagedRaceIsListedAsDamagedAndReported) {
  const auto id = Save(store::testing::FullRace(), clock.now);
  const auto sound = Save(store::testing::FullRace(), clock.now);
  // Writes an escape character and "[2J", the sequence that clears a terminal, into the track.
  // Such a text makes the race damaged, and the last check makes sure that the character never
  // reaches the output.
  store::testing::RunSql(
      path, "UPDATE races SET track = char(27) || '[2J' WHERE id = " + std::to_string(id));
  EXPECT_EQ(List(false, ListFormat::kTsv), 1);
  // A damaged race keeps its row of 11 fields, but only the ID and the state are filled, so
  // nothing unreadable is passed on.
  EXPECT_EQ(Lines(out.str())[1], std::to_string(id) + "\t\t\t\t\t\tdamaged\t\t\t\t");
  // Compared with the tab included, so that an ID of 2 is not taken for the start of 21. The sound
  // race is still listed although the run ends with status 1.
  EXPECT_EQ(Lines(out.str())[0].substr(0, std::to_string(sound).size() + 1),
            std::to_string(sound) + "\t");
  EXPECT_EQ(Lines(err.str()).size(), 1u);
  EXPECT_NE(err.str().find("damaged"), std::string::npos);
  EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
}

TEST_F(ListCommandTest, StoreThatIsNotOneIsReportedOnce) {
  store::testing::WriteFile(path, "not a store\n");
  EXPECT_EQ(List(false, ListFormat::kText), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Lines(err.str()).size(), 1u);
  // Listing must leave a foreign file as it was, byte for byte, and not turn it into a store.
  EXPECT_EQ(store::testing::FileBytes(path), "not a store\n");
}

}  // namespace
}  // namespace korvant::commands
