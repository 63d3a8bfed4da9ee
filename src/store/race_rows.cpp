#include "store/race_rows.h"

#include <cmath>

#include "store/packed_values.h"
#include "store/race_check.h"
#include "store/sqlite_db.h"

namespace korvant::store {
namespace {

constexpr std::string_view kTyping = "typing";
constexpr std::string_view kRanked = "ranked";
constexpr int kFirstNameColumn = 9;
constexpr int kFinishColumn = 27;     // then win_payoff
constexpr int kScratchedColumn = 29;  // then edited_after_result

std::string_view StateText(RaceState state) {
  return state == RaceState::kRanked ? kRanked : kTyping;
}

bool ReadState(const std::string& text, RaceState& state) {
  if (text == kTyping || text == kRanked) {
    state = text == kRanked ? RaceState::kRanked : RaceState::kTyping;
    return true;
  }
  return false;
}

// The three ranking columns from `first` on; damage when they do not fit.
std::optional<SavedRanking> ReadRanking(const Statement& row, int first, std::string& damage) {
  if (row.IsNull(first) && row.IsNull(first + 1) && row.IsNull(first + 2)) return std::nullopt;
  const auto scores = UnpackFloats(row.Blob(first));
  const auto weights = UnpackFloats(row.Blob(first + 2));
  if (!scores || !weights) {
    damage = "the ranking is not in the store's format";
    return std::nullopt;
  }
  SavedRanking ranking{*scores, UnpackRows(row.Blob(first + 1)), *weights};
  damage = RankingDamage(ranking);
  return ranking;
}

using Kind = Statement::Kind;

// Every column holds the kind of value the program writes there; SQLite would
// otherwise turn a text into the number 0 without a word.
bool KindsAsWritten(const Statement& row) {
  constexpr int kTexts[] = {2, 3, 4, 5, 6, 7, 8};
  for (int col : kTexts) {
    if (row.KindOf(col) != Kind::kText) return false;
  }
  for (int h = 0; h < race::kFormHorses; ++h) {
    if (row.KindOf(kFirstNameColumn + h) != Kind::kText) return false;
  }
  const Kind count = row.KindOf(22);
  if (count != Kind::kInteger && count != Kind::kReal) return false;
  if (row.KindOf(23) != Kind::kBlob) return false;
  for (int col : {24, 25, 26, kFinishColumn, kScratchedColumn}) {
    if (row.KindOf(col) != Kind::kBlob && row.KindOf(col) != Kind::kNull) return false;
  }
  const Kind payoff = row.KindOf(kFinishColumn + 1);
  if (payoff != Kind::kReal && payoff != Kind::kInteger && payoff != Kind::kNull) return false;
  return row.KindOf(kScratchedColumn + 1) == Kind::kInteger;
}

// The result columns from kFinishColumn on: the places, the payoff, the
// scratched rows and the edited flag; damage when they do not fit.
void ReadResult(const Statement& row, SavedRace& race, std::string& damage) {
  if (!row.IsNull(kFinishColumn) && !UnpackPlaces(row.Blob(kFinishColumn), race.run))
    damage = "the finishing order is not in the store's format";
  if (!row.IsNull(kFinishColumn + 1)) {
    const double payoff = row.Real(kFinishColumn + 1);
    const std::vector<int> winners = race::Winners(race.run);
    if (!std::isfinite(payoff) || payoff <= 0) {
      damage = "the win payoff is not a positive amount";
      return;
    }
    if (winners.empty()) {
      damage = "a win payoff is recorded without a winner";
      return;
    }
    race.run.SetPayoff(winners[0], payoff);
  }
  for (int scratched : UnpackRows(row.Blob(kScratchedColumn))) {
    if (scratched < 1 || scratched > race::kFormHorses) {
      damage = "a scratched horse row is outside the form";
      return;
    }
    race.run.SetScratched(scratched, true);
  }
  const std::int64_t edited = row.Int(kScratchedColumn + 1);
  if (edited != 0 && edited != 1) damage = "the edited-after-result mark is neither 0 nor 1";
  race.editedAfterResult = edited == 1;
}

std::vector<int> RowsOf(const race::RowSet& rows) {
  std::vector<int> listed;
  for (int row = 1; row <= race::kFormHorses; ++row) {
    if (rows[static_cast<size_t>(row)]) listed.push_back(row);
  }
  return listed;
}

// The one payoff the win_payoff column holds: the first recorded.
std::optional<double> WinPayoff(const race::RaceRun& run) {
  for (int row = 1; row <= race::kFormHorses; ++row) {
    if (const std::optional<double> payoff = run.Payoff(row)) return payoff;
  }
  return std::nullopt;
}

void BindResult(Statement& statement, const SavedRace& race) {
  if (race.run.HasPlaces()) {
    statement.BindBlob(29, PackPlaces(race.run));
  } else {
    statement.BindNull(29);
  }
  const std::optional<double> payoff = WinPayoff(race.run);
  if (payoff) {
    statement.Bind(30, *payoff);
  } else {
    statement.BindNull(30);
  }
  if (race.run.ScratchedRows().any()) {
    statement.BindBlob(31, PackRows(RowsOf(race.run.ScratchedRows())));
  } else {
    statement.BindNull(31);
  }
  statement.Bind(32, std::int64_t{race.editedAfterResult ? 1 : 0});
}

}  // namespace

const std::string_view kRaceColumns =
    "id, revision, state, first_saved, last_saved, program_version, race_date, track, "
    "race_number, name_1, name_2, name_3, name_4, name_5, name_6, name_7, name_8, name_9, "
    "name_10, name_11, name_12, name_13, horse_count, ratings, scores, ranking, weights, finish, "
    "win_payoff, scratched, edited_after_result";

void BindRace(Statement& statement, const SavedRace& race) {
  const race::RaceCard& card = race.card;
  statement.Bind(2, StateText(race.state))
      .Bind(3, race.firstSaved)
      .Bind(4, race.lastSaved)
      .Bind(5, race.programVersion)
      .Bind(6, card.RaceDate)
      .Bind(7, card.TrackName)
      .Bind(8, card.RaceNumber)
      .Bind(9, static_cast<double>(card.HorseCount));
  for (int h = 1; h <= race::kFormHorses; ++h) statement.Bind(9 + h, card.HorseNames[h]);
  statement.BindBlob(23, PackRatings(card.Ratings));
  if (race.ranking) {
    statement.BindBlob(24, PackFloats(race.ranking->scores))
        .BindBlob(25, PackRows(race.ranking->order))
        .BindBlob(26, PackFloats(race.ranking->weights));
  } else {
    statement.BindNull(24).BindNull(25).BindNull(26);
  }
  BindResult(statement, race);
}

SavedRace ReadRaceRow(const Statement& row, std::string& damage) {
  SavedRace race;
  race.id = row.Int(0);
  race.revision = row.Int(1);
  damage.clear();
  if (!KindsAsWritten(row)) {
    damage = "a column holds a value of the wrong kind";
    return race;
  }
  if (!ReadState(row.Text(2), race.state)) damage = "the state is neither typing nor ranked";
  race.firstSaved = row.Text(3);
  race.lastSaved = row.Text(4);
  race.programVersion = row.Text(5);
  race.card.RaceDate = row.Text(6);
  race.card.TrackName = row.Text(7);
  race.card.RaceNumber = row.Text(8);
  for (int h = 1; h <= race::kFormHorses; ++h)
    race.card.HorseNames[h] = row.Text(kFirstNameColumn + h - 1);
  race.card.HorseCount = static_cast<float>(row.Real(22));
  if (row.IsNull(23) || !UnpackRatings(row.Blob(23), race.card.Ratings))
    damage = "the ratings are not in the store's format";
  std::string rankingDamage;
  race.ranking = ReadRanking(row, 24, rankingDamage);
  if (damage.empty()) damage = rankingDamage;
  if (damage.empty()) ReadResult(row, race, damage);
  if (damage.empty()) damage = RaceDamage(race);
  return race;
}

RaceSummary ReadSummaryRow(const Statement& row) {
  std::string damage;
  const SavedRace race = ReadRaceRow(row, damage);
  RaceSummary summary;
  summary.id = race.id;
  summary.damaged = !damage.empty();
  if (summary.damaged) return summary;
  summary.lastSaved = race.lastSaved;
  summary.date = race.card.RaceDate;
  summary.track = race.card.TrackName;
  summary.raceNumber = race.card.RaceNumber;
  summary.horseCount = race.card.HorseCount;
  summary.state = race.state;
  if (race.ranking && !race.ranking->order.empty()) {
    const int best = race.ranking->order[0];
    if (best <= race::kFormHorses) summary.bestHorse = race.card.HorseNames[best];
    if (race.ranking->order.size() > 1)
      summary.runnerUpScore = race.ranking->scores[race.ranking->order[1] - 1];
  }
  return summary;
}

}  // namespace korvant::store
