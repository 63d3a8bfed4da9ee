/*
 * Describes the race table as a list of columns, each carrying its SQL declaration, the layout it
 * came in with, when it is written, and a pair of functions that bind it from a race and read it
 * back. Saving and loading can then walk one list instead of naming fields. A reader returns a
 * fault's wording or an empty text, and checks only what it needs to fill the race; the wider
 * rules are applied to the whole race afterwards. Order matters for the result: the payoff readers
 * find the winners from places already read from the finish column.
 */
#include "store/race_columns.h"

#include <cmath>
#include <stdexcept>
#include <tuple>

#include "rules/odds.h"
#include "store/packed_listing.h"
#include "store/packed_values.h"

namespace korvant::store {
namespace {

using Kind = Statement::Kind;

// The view is of a constant, not of a temporary string, as the state column binds it without a
// copy and the characters must still be there when the statement runs.
std::string_view StateText(RaceState state) {
  return state == RaceState::kRanked ? kRankedState : kTypingState;
}

// Presence is passed apart from the bytes so that an empty blob and NULL stay different. The bytes
// argument is evaluated even when it is not used, so callers must be able to build it for an
// absent value.
void BindBlobOrNull(Statement& statement, int parameter, bool present, const Bytes& bytes) {
  if (present) {
    statement.BindBlob(parameter, bytes);
  } else {
    statement.BindNull(parameter);
  }
}

// Lists the marked rows in ascending order, ready for PackRows: rows 3 and 7 become the two bytes
// 03 07.
std::vector<int> RowsOf(const race::RowSet& rows) {
  std::vector<int> listed;
  for (int row = 1; row <= race::kFormHorses; ++row) {
    if (rows[static_cast<size_t>(row)]) listed.push_back(row);
  }
  return listed;
}

// win_payoff holds the payoff of the winner, the first winner by row after a
// dead heat; dead_heat_payoffs those of the other winners, in row order, 0
// for one not recorded (a payoff is above 0). The finish column is read
// before both.
std::optional<double> WinPayoff(const race::RaceRun& run) {
  const std::vector<int> winners = race::Winners(run);
  // No winner and a winner without a recorded payoff both give nullopt, so both are stored as
  // NULL.
  return winners.empty() ? std::nullopt : run.Payoff(winners[0]);
}

std::string ReadWinPayoff(double payoff, SavedRace& race) {
  if (!std::isfinite(payoff) || payoff <= 0) return "the win payoff is not a positive amount";
  // The winners come from the places already in the race, so a payoff read before the finish
  // column would be refused as having no winner.
  const std::vector<int> winners = race::Winners(race.run);
  if (winners.empty()) return "a win payoff is recorded without a winner";
  race.run.SetPayoff(winners[0], payoff);
  return {};
}

std::optional<Bytes> DeadHeatPayoffs(const race::RaceRun& run) {
  const std::vector<int> winners = race::Winners(run);
  std::vector<double> payoffs;
  bool any = false;
  // Starts at 1 because the first winner's payoff is in win_payoff. With winners in rows 2, 5 and
  // 9 paid 4.2, nothing and 3.6, win_payoff holds 4.2 and this list holds 0 and 3.6, 16 bytes in
  // all.
  for (size_t k = 1; k < winners.size(); ++k) {
    const std::optional<double> payoff = run.Payoff(winners[k]);
    payoffs.push_back(payoff.value_or(0));
    any = any || payoff.has_value();
  }
  // When none of the other winners has a payoff the column is NULL, not a run of zeros; a race
  // with a single winner ends here too.
  if (!any) return std::nullopt;
  return PackDoubles(payoffs);
}

std::string ReadDeadHeatPayoffs(ByteView bytes, SavedRace& race) {
  const std::vector<int> winners = race::Winners(race.run);
  const std::optional<std::vector<double>> payoffs = UnpackDoubles(bytes);
  // The test for two winners comes before the subtraction, which would wrap for an empty list.
  // Once the sizes agree, winners[k + 1] below is always in range.
  if (!payoffs || winners.size() < 2 || payoffs->size() != winners.size() - 1)
    return "the dead heat's payoffs are not one for each other winner";
  for (size_t k = 0; k < payoffs->size(); ++k) {
    const double payoff = (*payoffs)[k];
    // Zero marks a payoff not recorded, so it is passed over before the sign test and that winner
    // is left without one.
    if (payoff == 0) continue;
    if (!std::isfinite(payoff) || payoff < 0) return "the win payoff is not a positive amount";
    race.run.SetPayoff(winners[k + 1], payoff);
  }
  return {};
}

// A column of text that goes into and comes out of `member` unchanged. The
// race's own texts are bound without a copy: the race outlives the save's
// statement step.
RaceColumn TextColumn(std::string name, int since, Written written, Part part,
                      std::string SavedRace::*member) {
  return {std::move(name),
          "TEXT NOT NULL",
          since,
          Held::kText,
          written,
          part,
          [member](Statement& s, int p, const SavedRace& race) { s.BindKept(p, race.*member); },
          [member](const Statement& row, int col, SavedRace& race) {
            // The text is taken as it stands and no fault is reported here; RaceDamage later
            // checks the save times and the program version.
            race.*member = row.Text(col);
            return std::string();
          }};
}

// The same for a text of the race card.
RaceColumn CardTextColumn(std::string name, std::string race::RaceCard::*member) {
  // Differs from TextColumn in reaching through race.card; the layout, the time of writing and the
  // part are fixed, as the card's texts share them.
  return {
      std::move(name),
      "TEXT NOT NULL",
      1,
      Held::kText,
      Written::kEverySave,
      Part::kCard,
      [member](Statement& s, int p, const SavedRace& race) { s.BindKept(p, race.card.*member); },
      [member](const Statement& row, int col, SavedRace& race) {
        race.card.*member = row.Text(col);
        return std::string();
      }};
}

RaceColumn NameColumn(int horse) {
  // Horse names are indexed from 1, so name_1 goes with HorseNames[1]. The lambdas capture h by
  // value because they outlive this call.
  const auto h = static_cast<size_t>(horse);
  return {
      "name_" + std::to_string(horse),
      "TEXT NOT NULL",
      1,
      Held::kText,
      Written::kEverySave,
      Part::kCard,
      [h](Statement& s, int p, const SavedRace& race) { s.BindKept(p, race.card.HorseNames[h]); },
      [h](const Statement& row, int col, SavedRace& race) {
        race.card.HorseNames[h] = row.Text(col);
        return std::string();
      }};
}

// A null pointer stands for a value not recorded, which lets the caller point at a string inside
// the race without copying it.
void BindTextOrNull(Statement& statement, int parameter, const std::string* text) {
  if (text != nullptr) {
    statement.Bind(parameter, *text);
  } else {
    statement.BindNull(parameter);
  }
}

// odds_N: horse N's final odds as typed, NULL when not recorded; the value
// follows from the text by the odds rule (a card's form, which takes what
// export writes).
RaceColumn OddsColumn(int horse) {
  return {"odds_" + std::to_string(horse),
          "TEXT",
          4,
          Held::kTextOrNull,
          Written::kEverySave,
          Part::kBetting,
          [horse](Statement& s, int p, const SavedRace& race) {
            const std::optional<race::RecordedOdds>& odds = race.run.Odds(horse);
            BindTextOrNull(s, p, odds ? &odds->text : nullptr);
          },
          [horse](const Statement& row, int col, SavedRace& race) -> std::string {
            // NULL leaves the horse without odds, which differs from a text that cannot be read:
            // that is a fault.
            if (row.IsNull(col)) return {};
            std::string text = row.Text(col);
            const rules::OddsRead read = rules::ReadOdds(text, rules::OddsSource::kCard);
            if (!read.Good()) return "horse " + std::to_string(horse) + "'s odds are not odds to 1";
            // The text is moved only after ReadOdds has used it. The number is not stored in the
            // table, so this is where the pair of text and value is made again.
            race.run.SetOdds(horse, race::RecordedOdds{std::move(text), read.value});
            return {};
          }};
}

// entry_N: horse N's entry mark, NULL for a horse that runs alone.
RaceColumn EntryColumn(int horse) {
  return {"entry_" + std::to_string(horse),
          "TEXT",
          4,
          Held::kTextOrNull,
          Written::kEverySave,
          Part::kBetting,
          [horse](Statement& s, int p, const SavedRace& race) {
            const std::string& mark = race.run.Entry(horse);
            // A horse without an entry has an empty mark in the race and NULL in the table, so the
            // two forms are turned into each other here and in the reader below.
            BindTextOrNull(s, p, mark.empty() ? nullptr : &mark);
          },
          [horse](const Statement& row, int col, SavedRace& race) {
            // The mark is not judged here; BettingDamage compares it with what the entry rule
            // gives.
            if (!row.IsNull(col)) race.run.SetEntry(horse, row.Text(col));
            return std::string();
          }};
}

// The ranking is three columns; a race has one when any of them is set, and
// the three are then checked together with the rest of the race.
SavedRanking& RankingOf(SavedRace& race) {
  // Whichever ranking column is read first creates the ranking and the others add to it. If only
  // the weights are set, the race gets a ranking with no scores, which RankingDamage then refuses.
  if (!race.ranking) race.ranking.emplace();
  return *race.ranking;
}

// Serves both scores and weights, which differ only in the member they fill.
RaceColumn FloatsColumn(std::string name, std::vector<float> SavedRanking::*member) {
  return {std::move(name),
          "BLOB",
          1,
          Held::kBlobOrNull,
          Written::kEverySave,
          Part::kRanking,
          [member](Statement& s, int p, const SavedRace& race) {
            // Both arguments are evaluated before the call, so the ranking is tested again before
            // it is dereferenced.
            BindBlobOrNull(s, p, race.ranking.has_value(),
                           race.ranking ? PackFloats((*race.ranking).*member) : Bytes{});
          },
          [member](const Statement& row, int col, SavedRace& race) -> std::string {
            // Leaving before RankingOf matters: calling it for NULL would give an unranked race an
            // empty ranking.
            if (row.IsNull(col)) return {};
            const auto floats = UnpackFloats(row.Blob(col));
            if (!floats) return "the ranking is not in the store's format";
            RankingOf(race).*member = *floats;
            return {};
          }};
}

// A listing column: derived from the race on every save, never read back
// into it (the race's own columns say what it is).
RaceColumn ListingColumn(std::string name, std::string_view declaration, Held held, int since,
                         std::function<void(Statement&, int, const SavedRace&)> bind,
                         int until = 0) {
  // A column without a bind function is marked as written by the store. bind is tested before it
  // is moved from, and the braces guarantee that order by evaluating their values left to right;
  // the arguments of an ordinary call would not.
  RaceColumn column{std::move(name),
                    declaration,
                    since,
                    held,
                    bind ? Written::kEverySave : Written::kByTheStore,
                    Part::kListing,
                    std::move(bind),
                    [](const Statement&, int, SavedRace&) { return std::string(); }};
  // Zero means the column is still in use; any other number makes RaceColumns leave it out.
  column.untilLayout = until;
  return column;
}

// Layout 5: what `list` shows of the ranking and the result, so that a race
// is listed from a few short columns rather than unpacked in full. Layout 6
// keeps the mark and packs all that `list` shows into one column in place of
// the other three.
void AddListingColumns(std::vector<RaceColumn>& columns) {
  // These three keep their declarations so that the older layout can still be described, but they
  // have no bind function and end at the layout that packs them.
  for (const auto& [name, declaration, held] :
       {std::tuple("list_best", "TEXT", Held::kTextOrNull),
        std::tuple("list_second", "REAL", Held::kNumberOrNull),
        std::tuple("list_winner", "TEXT", Held::kTextOrNull)}) {
    columns.push_back(
        ListingColumn(name, declaration, held, kListingLayout, nullptr, kPackedListingLayout));
  }
  // No end layout is given, so the mark stays among the current columns. Its null bind function
  // leaves the writing to the store.
  columns.push_back(ListingColumn(std::string(kListMarkColumn), "INTEGER", Held::kIntegerOrNull,
                                  kListingLayout, nullptr));
  columns.push_back(ListingColumn("list_packed", "BLOB", Held::kBlobOrNull, kPackedListingLayout,
                                  [](Statement& s, int p, const SavedRace& race) {
                                    // PackListing gives nothing when a text is longer than 255
                                    // characters. The save still goes through, with NULL here.
                                    if (const std::optional<Bytes> packed = PackListing(race)) {
                                      s.BindBlob(p, *packed);
                                    } else {
                                      s.BindNull(p);
                                    }
                                  }));
}

// Columns stand in the order of the layouts that brought them in, from 1 up to the packed
// listing's. A new column belongs where that order holds and, if its reader needs the winners,
// after finish.
std::vector<RaceColumn> MakeColumns() {
  std::vector<RaceColumn> columns;
  // The database assigns the ID on insertion, so there is nothing to bind and the column is only
  // read back.
  columns.push_back({std::string(kIdColumn), "INTEGER PRIMARY KEY AUTOINCREMENT", 1, Held::kInteger,
                     Written::kByTheStore, Part::kKeeping, nullptr,
                     [](const Statement& row, int col, SavedRace& race) {
                       race.id = row.Int(col);
                       return std::string();
                     }});
  // Read into the race but not bound from it: the store itself sets the revision.
  columns.push_back({std::string(kRevisionColumn), "INTEGER NOT NULL", 1, Held::kInteger,
                     Written::kByTheStore, Part::kKeeping, nullptr,
                     [](const Statement& row, int col, SavedRace& race) {
                       race.revision = row.Int(col);
                       return std::string();
                     }});
  columns.push_back(
      {"state", "TEXT NOT NULL", 1, Held::kText, Written::kEverySave, Part::kKeeping,
       [](Statement& s, int p, const SavedRace& race) { s.BindKept(p, StateText(race.state)); },
       [](const Statement& row, int col, SavedRace& race) -> std::string {
         const std::string text = row.Text(col);
         // Both texts are tested before the choice below, which would otherwise take any unknown
         // word as typing.
         if (text != kTypingState && text != kRankedState)
           return "the state is neither typing nor ranked";
         race.state = text == kRankedState ? RaceState::kRanked : RaceState::kTyping;
         return {};
       }});
  // The first save time is marked for the first save alone, while last_saved beside it is written
  // by every save.
  columns.push_back(
      TextColumn("first_saved", 1, Written::kFirstSave, Part::kKeeping, &SavedRace::firstSaved));
  columns.push_back(
      TextColumn("last_saved", 1, Written::kEverySave, Part::kKeeping, &SavedRace::lastSaved));
  columns.push_back(TextColumn("program_version", 1, Written::kEverySave, Part::kKeeping,
                               &SavedRace::programVersion));
  columns.push_back(CardTextColumn("race_date", &race::RaceCard::RaceDate));
  columns.push_back(CardTextColumn("track", &race::RaceCard::TrackName));
  columns.push_back(CardTextColumn("race_number", &race::RaceCard::RaceNumber));
  columns.push_back({"horse_count", "REAL NOT NULL", 1, Held::kNumber, Written::kEverySave,
                     Part::kCard,
                     [](Statement& s, int p, const SavedRace& race) {
                       // Widening a float to a double is exact, so a count written here comes back
                       // as the same float.
                       s.Bind(p, static_cast<double>(race.card.HorseCount));
                     },
                     [](const Statement& row, int col, SavedRace& race) {
                       race.card.HorseCount = static_cast<float>(row.Real(col));
                       return std::string();
                     }});
  for (int h = 1; h <= race::kFormHorses; ++h) columns.push_back(NameColumn(h));
  // One BLOB of 104 little-endian 32-bit floats (horse 1's factors 1 to 8,
  // then horse 2's, ...), so a race is one short row read in one step.
  columns.push_back({"ratings", "BLOB NOT NULL", 1, Held::kBlob, Written::kEverySave, Part::kCard,
                     [](Statement& s, int p, const SavedRace& race) {
                       s.BindBlob(p, PackRatings(race.card.Ratings));
                     },
                     [](const Statement& row, int col, SavedRace& race) -> std::string {
                       // The only fault seen here is a size other than 104 times 4, 416 bytes;
                       // whether each rating fits its field is left to CardDamage.
                       if (!UnpackRatings(row.Blob(col), race.card.Ratings))
                         return "the ratings are not in the store's format";
                       return {};
                     }});
  columns.push_back(FloatsColumn("scores", &SavedRanking::scores));
  columns.push_back({"ranking", "BLOB", 1, Held::kBlobOrNull, Written::kEverySave, Part::kRanking,
                     [](Statement& s, int p, const SavedRace& race) {
                       BindBlobOrNull(s, p, race.ranking.has_value(),
                                      race.ranking ? PackRows(race.ranking->order) : Bytes{});
                     },
                     [](const Statement& row, int col, SavedRace& race) {
                       // Row numbers are not checked here because the scores they must match may
                       // not be known yet; RankingDamage compares the two once the row is read.
                       if (!row.IsNull(col)) RankingOf(race).order = UnpackRows(row.Blob(col));
                       return std::string();
                     }});
  columns.push_back(FloatsColumn("weights", &SavedRanking::weights));
  // How the race was run. finish: one byte a form horse row, its place (1 the
  // winner, 0 unknown), NULL while no place is recorded.
  columns.push_back({std::string(kFinishColumn), "BLOB", 2, Held::kBlobOrNull, Written::kEverySave,
                     Part::kRun,
                     [](Statement& s, int p, const SavedRace& race) {
                       // The places are packed even when none is recorded, and then dropped in
                       // favour of NULL.
                       BindBlobOrNull(s, p, race.run.HasPlaces(), PackPlaces(race.run));
                     },
                     [](const Statement& row, int col, SavedRace& race) -> std::string {
                       // A value that is not 13 bytes long is refused here, while a place beyond
                       // 13 passes and is caught by ResultDamage.
                       if (!row.IsNull(col) && !UnpackPlaces(row.Blob(col), race.run))
                         return "the finishing order is not in the store's format";
                       return {};
                     }});
  columns.push_back({"win_payoff", "REAL", 2, Held::kNumberOrNull, Written::kEverySave, Part::kRun,
                     [](Statement& s, int p, const SavedRace& race) {
                       if (const std::optional<double> payoff = WinPayoff(race.run)) {
                         s.Bind(p, *payoff);
                       } else {
                         s.BindNull(p);
                       }
                     },
                     [](const Statement& row, int col, SavedRace& race) {
                       // NULL is tested first, as a payoff of 0 would be a fault while an absent
                       // one is not.
                       return row.IsNull(col) ? std::string() : ReadWinPayoff(row.Real(col), race);
                     }});
  // scratched: the rows that did not run, one byte each, NULL for none.
  columns.push_back({"scratched", "BLOB", 2, Held::kBlobOrNull, Written::kEverySave, Part::kRun,
                     [](Statement& s, int p, const SavedRace& race) {
                       BindBlobOrNull(s, p, race.run.ScratchedRows().any(),
                                      PackRows(RowsOf(race.run.ScratchedRows())));
                     },
                     [](const Statement& row, int col, SavedRace& race) -> std::string {
                       for (int scratched : UnpackRows(row.Blob(col))) {
                         // The range is tested before the row reaches the run. Rows ahead of a bad
                         // one are already marked by then, so a race that returns a fault is only
                         // partly filled.
                         if (scratched < 1 || scratched > race::kFormHorses)
                           return "a scratched horse row is outside the form";
                         race.run.SetScratched(scratched, true);
                       }
                       return {};
                     }});
  // The default gives a row inserted without this column a 0, which NOT NULL would otherwise
  // refuse. kOnceSet sets its writing apart from the columns renewed by every save.
  columns.push_back({std::string(kEditedColumn), "INTEGER NOT NULL DEFAULT 0", 2, Held::kInteger,
                     Written::kOnceSet, Part::kKeeping,
                     [](Statement& s, int p, const SavedRace& race) {
                       s.Bind(p, std::int64_t{race.editedAfterResult ? 1 : 0});
                     },
                     [](const Statement& row, int col, SavedRace& race) -> std::string {
                       const std::int64_t edited = row.Int(col);
                       race.editedAfterResult = edited == 1;
                       // Any number but 0 and 1 is a fault rather than being taken as true.
                       if (edited != 0 && edited != 1)
                         return "the edited-after-result mark is neither 0 nor 1";
                       return {};
                     }});
  // Layout 3: dead heats. The payoffs of the winners after the first.
  columns.push_back({"dead_heat_payoffs", "BLOB", 3, Held::kBlobOrNull, Written::kEverySave,
                     Part::kRun,
                     [](Statement& s, int p, const SavedRace& race) {
                       const std::optional<Bytes> payoffs = DeadHeatPayoffs(race.run);
                       // value_or supplies an empty blob only to have something to pass; the NULL
                       // is decided by has_value.
                       BindBlobOrNull(s, p, payoffs.has_value(), payoffs.value_or(Bytes{}));
                     },
                     [](const Statement& row, int col, SavedRace& race) -> std::string {
                       if (row.IsNull(col)) return {};
                       // Needs the places, so this column has to stay after finish in the list.
                       return ReadDeadHeatPayoffs(row.Blob(col), race);
                     }});
  // Layout 4: the betting, each horse's final odds and entry mark.
  for (int h = 1; h <= race::kFormHorses; ++h) columns.push_back(OddsColumn(h));
  // All the odds columns come before the first entry column, so one horse's odds and mark are 13
  // columns apart.
  for (int h = 1; h <= race::kFormHorses; ++h) columns.push_back(EntryColumn(h));
  AddListingColumns(columns);
  return columns;
}

}  // namespace

// Every column of every layout, those no longer written included. The list is built on the first
// call and kept for the rest of the program, so references to it stay valid.
const std::vector<RaceColumn>& LayoutColumns() {
  static const std::vector<RaceColumn> columns = MakeColumns();
  return columns;
}

// The columns of the current layout, copied once from the full list. Positions in the two lists
// agree up to entry_13 and then part: the listing mark has index 61 in the full list and 58 here,
// as three ended columns before it are left out.
const std::vector<RaceColumn>& RaceColumns() {
  static const std::vector<RaceColumn> kept = [] {
    std::vector<RaceColumn> columns;
    for (const RaceColumn& column : LayoutColumns()) {
      if (column.untilLayout == 0) columns.push_back(column);
    }
    return columns;
  }();
  return kept;
}

// Gives the 0-based position in RaceColumns, not in LayoutColumns, so the name of an ended column
// such as list_best is not found. A missing name is a mistake in the program rather than in the
// data, hence the logic_error.
size_t ColumnIndex(std::string_view name) {
  const std::vector<RaceColumn>& columns = RaceColumns();
  for (size_t k = 0; k < columns.size(); ++k) {
    if (columns[k].name == name) return k;
  }
  throw std::logic_error("no column " + std::string(name));
}

// SQLite lets a value's type differ from its column's declaration, so the type actually held is
// compared with the one the column's reader expects. NULL passes only for the kinds that allow it.
bool HeldKind(Held held, Kind kind) {
  const bool number = kind == Kind::kInteger || kind == Kind::kReal;
  switch (held) {
    case Held::kText:
      return kind == Kind::kText;
    case Held::kInteger:
      return kind == Kind::kInteger;
    case Held::kNumber:
      // A whole number may be held as an integer, so both numeric kinds serve a column that is
      // read as a real.
      return number;
    case Held::kBlob:
      return kind == Kind::kBlob;
    case Held::kBlobOrNull:
      return kind == Kind::kBlob || kind == Kind::kNull;
    case Held::kNumberOrNull:
      return number || kind == Kind::kNull;
    case Held::kTextOrNull:
      return kind == Kind::kText || kind == Kind::kNull;
    case Held::kIntegerOrNull:
      return kind == Kind::kInteger || kind == Kind::kNull;
  }
  // The switch has no default, so a compiler can warn when a new Held value has no case; such a
  // value is refused here.
  return false;
}

}  // namespace korvant::store
