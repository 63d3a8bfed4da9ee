#include "card/card_reader.h"

#include <cstring>
#include <utility>

#include "card/card_columns.h"
#include "card/cell_text.h"
#include "card/csv_records.h"
#include "card/field_rules.h"
#include "card/formula_guard.h"
#include "card/race_key.h"
#include "card/run_rules.h"
#include "card/seen_keys.h"
#include "race/race_number.h"
#include "text/text_ops.h"

namespace korvant::card {
namespace {

constexpr const char* kApart = "again after other rows, and the rows of one race stand together";
const std::string kTooManyHorses = "a " + std::to_string(race::kFormHorses + 1) +
                                   "th horse in one race, and a race has 1 to " +
                                   std::to_string(race::kFormHorses) + " horses";
constexpr const char* kSkippedRest =
    "the rest of the file is skipped, from the race of this row on";
constexpr const char* kPayoffElsewhere =
    "a payoff on a row whose finish is not 1, and the payoff stands on the winner's row";
constexpr const char* kScratchedPlace =
    "a place for a scratched horse, and a scratched horse has none";
constexpr const char* kUnknownRow =
    "may hold the row before it, whose race cannot be told, and a race with a refused row is "
    "skipped whole";
constexpr const char* kOtherHeader =
    "differs from the race's first row, and the rows of one race share date, track and race";

// Two texts byte for byte, the lengths first: most rows compare short texts
// that are equal or differ in length.
bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// One row's values as the race record holds them.
struct Row {
  std::string date, track, race, horse;
  std::array<float, race::kFactorCount> ratings{};
  std::optional<std::int64_t> id;
  RaceKey key;  // the parts whose cells were refused are unknown
  std::uint8_t place = 0;
  std::optional<double> payoff;
  bool scratched = false;
  std::optional<race::RecordedOdds> odds;
  std::string entry;
  bool ok = true;
};

class CardBuilder {
 public:
  CardBuilder(const std::string& name, const CardHandlers& handlers)
      : name_(name), handlers_(handlers) {}

  void OnRecord(LineNumber line, const std::vector<std::string_view>& fields,
                std::string_view all) {
    if (refusedHeader_) return;
    if (!columns_) return ReadHeader(line, fields);
    fields_ = &fields;
    plainAscii_ = IsPlainAscii(all);
    line_ = line;
    ReadRow(row_);
    AddToRace(row_);
  }

  bool Finish(const std::optional<CsvStop>& stop) {
    if (stop) {
      Report(stop->line, StopColumn(stop->fieldIndex), stop->problem);
      if (columns_) Report(stop->line, {}, kSkippedRest);
    } else {
      FinishRace();
      ReportEmptyCard();
    }
    return ok_;
  }

 private:
  void Report(LineNumber line, std::string_view column, const std::string& problem) {
    ok_ = false;
    std::string text = name_ + ":" + std::to_string(line) + ": ";
    if (!column.empty()) text += ShownName(column) + ": ";  // a header name may be any text
    handlers_.problem(text + problem);
  }
  void Report(Column column, const std::string& problem) {
    Report(line_, ColumnName(static_cast<int>(column)), problem);
  }

  std::string_view StopColumn(int fieldIndex) const {
    if (fieldIndex < 0) return {};
    if (!columns_) return "header";
    if (fieldIndex < static_cast<int>(columns_->names.size())) {
      return columns_->names[static_cast<std::size_t>(fieldIndex)];
    }
    return {};
  }

  void ReportEmptyCard() {
    if (refusedHeader_) return;
    // A header alone is a card of no race (what an export of no race writes).
    if (!columns_) {
      Report(1, {}, "the file is empty, and a card starts with the header row " + RequiredHeader());
    }
  }

  void ReadHeader(LineNumber line, const std::vector<std::string_view>& fields) {
    std::string problem;
    for (std::string_view name : fields) {
      if (problem = CheckText(name); !problem.empty()) break;
    }
    if (problem.empty()) columns_ = MapHeader(fields, problem);
    if (!columns_) {
      Report(line, "header", problem);
      refusedHeader_ = true;
    }
  }

  // The field of a column, empty when the row is too short for it.
  std::string_view Cell(Column column) const {
    const auto& field = columns_->field[static_cast<std::size_t>(column)];
    if (!field || *field >= static_cast<int>(fields_->size())) return {};
    return (*fields_)[static_cast<std::size_t>(*field)];
  }

  bool HasCell(Column column) const {
    const auto& field = columns_->field[static_cast<std::size_t>(column)];
    return field && *field < static_cast<int>(fields_->size());
  }

  bool TextProblems() {
    if (plainAscii_) return false;
    bool clean = true;
    for (std::size_t k = 0; k < fields_->size(); ++k) {
      const std::string problem = CheckText((*fields_)[k]);
      if (problem.empty()) continue;
      Report(line_, k < columns_->names.size() ? columns_->names[k] : "", problem);
      clean = false;
    }
    return !clean;
  }

  // The rows of a race repeat its date, track and race: a cell the same as
  // the one above gives the same verdict, so that verdict is kept.
  struct Remembered {
    std::string cell, value, problem;
    bool known = false;
  };

  bool TakeRepeated(Row& row, Column column, std::string_view cell,
                    std::string (*read)(std::string_view, std::string&), std::string& value,
                    Remembered& last) {
    if (!last.known || !Same(cell, last.cell)) {
      last.cell.assign(cell);
      last.problem = read(cell, last.value);
      last.known = true;
    }
    if (last.problem.empty()) {
      value = last.value;
      return true;
    }
    Report(column, last.problem);
    row.ok = false;
    return false;
  }

  template <typename Value, typename Reader>
  bool Take(Row& row, Column column, std::string_view cell, Reader read, Value& value) {
    const std::string problem = read(cell, value);
    if (problem.empty()) return true;
    Report(column, problem);
    row.ok = false;
    return false;
  }

  // Fills row, reusing its texts' room: a row costs no allocation.
  void ReadRow(Row& row) {
    row.ok = true;
    row.id.reset();
    const std::size_t expected = columns_->names.size();
    if (fields_->size() != expected) {
      Report(line_, {},
             "a row of " + std::to_string(fields_->size()) +
                 " fields, and every row has the header's " + std::to_string(expected));
      row.ok = false;
    }
    const bool text = !TextProblems();
    if (!text) row.ok = false;
    ReadKey(row, text);
    if (!text) return;
    Take(row, Column::kHorse, DropFormulaGuard(Cell(Column::kHorse)), ReadHorseName, row.horse);
    for (int f = 0; f < race::kFactorCount; ++f) {
      const auto column = static_cast<Column>(static_cast<int>(Column::kFirstRating) + f);
      float& rating = row.ratings[static_cast<std::size_t>(f)];
      if (!TakeRating(Cell(column), rating)) Take(row, column, Cell(column), ReadRating, rating);
    }
    ReadRun(row);
  }

  bool ById() const { return columns_->field[static_cast<std::size_t>(Column::kId)].has_value(); }

  // The cells that tell the row's race: its ID when the card has the column,
  // else date, track and race number, each as read. A cell refused, or missing
  // from a short row, leaves its part unknown; one that is no text was
  // reported already and is not read.
  void ReadKey(Row& row, bool text) {
    keyAsAbove_ = text && keyAboveClean_ && KeyCellsAsAbove();
    if (keyAsAbove_) return;  // row still holds the key and values they gave
    const auto readable = [&](Column column) {
      return HasCell(column) && (text || CheckText(Cell(column)).empty());
    };
    row.key.Reset(ById() ? 1 : 3);
    if (ById() && readable(Column::kId)) {
      std::int64_t id = 0;
      if (Take(row, Column::kId, Cell(Column::kId), ReadRaceId, id)) {
        row.id = id;
        row.key.Set(0, std::to_string(id));
      }
    }
    const bool byId = ById();
    bool clean = text && !byId;
    if (readable(Column::kDate) &&
        TakeRepeated(row, Column::kDate, Cell(Column::kDate), ReadDate, row.date, lastDate_) &&
        !byId) {
      row.key.Set(0, row.date);
    } else {
      clean = false;
    }
    if (readable(Column::kTrack) &&
        TakeRepeated(row, Column::kTrack, DropFormulaGuard(Cell(Column::kTrack)), ReadTrack,
                     row.track, lastTrack_) &&
        !byId) {
      row.key.Set(1, row.track);
    } else {
      clean = false;
    }
    if (readable(Column::kRace) &&
        TakeRepeated(row, Column::kRace, DropFormulaGuard(Cell(Column::kRace)), ReadRaceNumber,
                     row.race, lastRace_) &&
        !byId) {
      row.key.Set(2, RaceValue(row.race));
    } else {
      clean = false;
    }
    keyAboveClean_ = clean;
  }

  // Most rows repeat the date, track and race of the row above. Where that
  // row read all three without a problem (and the card has no ID), the same
  // cells give the same values and key.
  bool KeyCellsAsAbove() const {
    return HasCell(Column::kDate) && HasCell(Column::kTrack) && HasCell(Column::kRace) &&
           Same(Cell(Column::kDate), lastDate_.cell) &&
           Same(DropFormulaGuard(Cell(Column::kTrack)), lastTrack_.cell) &&
           Same(DropFormulaGuard(Cell(Column::kRace)), lastRace_.cell);
  }

  // The race number's value, kept while the rows repeat its text (the empty
  // text's value is the empty text).
  std::string_view RaceValue(const std::string& raceNumber) {
    if (raceNumber != raceValue_.text) {
      raceValue_.text = raceNumber;
      raceValue_.value = race::RaceNumberValue(raceNumber);
    }
    return raceValue_.value;
  }

  // The optional columns of how the race was run and of its betting; a card
  // without them reads them as empty.
  void ReadRun(Row& row) {
    Take(row, Column::kFinish, Cell(Column::kFinish), ReadPlace, row.place);
    Take(row, Column::kWinPayoff, Cell(Column::kWinPayoff), ReadPayoff, row.payoff);
    Take(row, Column::kScratched, Cell(Column::kScratched), ReadScratched, row.scratched);
    Take(row, Column::kOdds, Cell(Column::kOdds), ReadCardOdds, row.odds);
    Take(row, Column::kEntry, Cell(Column::kEntry), ReadEntry, row.entry);
    if (row.payoff && row.place != 1) {
      Report(Column::kWinPayoff, kPayoffElsewhere);
      row.ok = false;
    }
    if (row.scratched && row.place != 0) {
      Report(Column::kScratched, kScratchedPlace);
      row.ok = false;
    }
  }

  // A row whose race cannot be told joins the race it agrees with: a race
  // with a refused row is skipped whole, never ranked as a smaller one.
  void AddToRace(const Row& row) {
    // A row with the key of the row above is in that row's race, which
    // knows the key whole already.
    if (!keyAsAbove_) {
      if (!inRace_ || !raceKey_.Agrees(row.key)) {
        StartRace(row);
      } else {
        raceKey_.Learn(row.key);
        CheckSeen();
      }
    }
    unknownRowBefore_ = !row.key.Complete();
    if (unknownRowBefore_) lastUnknownKey_ = row.key;
    if (!row.ok) raceOk_ = false;
    if (++horses_ > race::kFormHorses) {
      if (horses_ == race::kFormHorses + 1) Report(Column::kHorse, kTooManyHorses);
      raceOk_ = false;
      return;
    }
    if (row.ok) PlaceRow(row);
  }

  void StartRace(const Row& row) {
    FinishRace();
    inRace_ = true;
    raceOk_ = true;
    horses_ = 0;
    race_.line = line_;
    raceKey_ = row.key;
    keyChecked_ = false;
    // The record is refilled in place, its texts keeping their room.
    for (std::string& name : card_.HorseNames) name.clear();
    card_.Ratings = {};
    card_.RaceDate = row.date;
    card_.TrackName = row.track;
    card_.RaceNumber = row.race;
    race_.id = row.id;
    race_.run = {};
    highestPlace_ = {};
    placeLines_ = {};
    if (unknownRowBefore_ && lastUnknownKey_.Agrees(row.key)) {
      Report(KeyColumn(), (ById() ? "this ID " : "this race ") + std::string(kUnknownRow));
      raceOk_ = false;
    }
    CheckSeen();
  }

  Column KeyColumn() const { return ById() ? Column::kId : Column::kRace; }

  // A race coming back after other rows is refused, and reported the first
  // time only. Its key is known once every part has been read on some row.
  void CheckSeen() {
    if (keyChecked_ || !raceKey_.Complete()) return;
    keyChecked_ = true;
    const std::string key = raceKey_.Joined();
    if (seen_.Insert(key)) return;
    if (reported_.Insert(key)) {
      Report(KeyColumn(), (ById() ? "this ID " : "this race ") + std::string(kApart));
    }
    raceOk_ = false;
  }

  void PlaceRow(const Row& row) {
    // The same text is the same number; only differing texts need their values.
    const auto sameRace = [&] {
      return Same(row.race, card_.RaceNumber) ||
             race::RaceNumberValue(row.race) == race::RaceNumberValue(card_.RaceNumber);
    };
    if (horses_ > 1 &&
        (!Same(row.date, card_.RaceDate) || !Same(row.track, card_.TrackName) || !sameRace())) {
      const Column column = row.date != card_.RaceDate     ? Column::kDate
                            : row.track != card_.TrackName ? Column::kTrack
                                                           : Column::kRace;
      Report(column, kOtherHeader);
      raceOk_ = false;
      return;
    }
    if (!PlaceRun(row)) return;
    card_.HorseNames[static_cast<std::size_t>(horses_)] = row.horse;
    for (int f = 1; f <= race::kFactorCount; ++f) {
      card_.Ratings[static_cast<std::size_t>(horses_)][static_cast<std::size_t>(f)] =
          row.ratings[static_cast<std::size_t>(f - 1)];
    }
  }

  // Horses that finished together share a place; whether the places make a
  // finish is known once the race's rows are all read.
  bool PlaceRun(const Row& row) {
    race::RaceRun& run = race_.run;
    if (row.place != 0) {
      if (row.place > highestPlace_.place) highestPlace_ = {row.place, line_};
      placeLines_[row.place] = line_;
      run.SetPlace(horses_, row.place);
    }
    // The run was cleared when the race started: a row sets what it holds.
    if (row.payoff) run.SetPayoff(horses_, row.payoff);
    if (row.scratched) run.SetScratched(horses_, true);
    if (row.odds) run.SetOdds(horses_, row.odds);
    if (!row.entry.empty()) run.SetEntry(horses_, row.entry);
    return true;
  }

  // A place beyond the field, or one that horses finishing together took,
  // is known only once the race's rows are all read.
  bool PlacesFitTheField() {
    const std::string_view finish = ColumnName(static_cast<int>(Column::kFinish));
    if (highestPlace_.place > horses_) {
      Report(highestPlace_.line, finish,
             "place " + std::to_string(highestPlace_.place) + " in a race of " +
                 text::Counted(horses_, "horse") + ", and a place is one of the race's");
      return false;
    }
    const int misplaced = race::MisplacedPlace(race_.run);
    if (misplaced == 0) return true;
    Report(placeLines_[misplaced], finish, MisplacedProblem(misplaced));
    return false;
  }

  static std::string MisplacedProblem(int place) {
    return "place " + std::to_string(place) +
           " where horses that finished together took it, and after k horses at one place " +
           "the next place is k further on (1, 1, 3)";
  }

  void FinishRace() {
    if (!inRace_) return;
    inRace_ = false;
    if (!raceOk_ || !PlacesFitTheField()) return;
    card_.HorseCount = static_cast<float>(horses_);
    handlers_.race(race_);
  }

  const std::string& name_;
  const CardHandlers& handlers_;
  std::optional<ColumnMap> columns_;
  bool refusedHeader_ = false;
  const std::vector<std::string_view>* fields_ = nullptr;
  bool plainAscii_ = false;  // the whole row: no field needs the text check
  LineNumber line_ = 0;
  bool ok_ = true;
  SeenKeys seen_;
  SeenKeys reported_;  // the races reported as coming back
  bool inRace_ = false;
  bool raceOk_ = true;
  int horses_ = 0;
  RaceKey raceKey_;
  bool keyChecked_ = false;  // against the races seen before
  bool unknownRowBefore_ = false;
  RaceKey lastUnknownKey_;  // of the row before, when its race could not be told
  Remembered lastDate_, lastTrack_, lastRace_;
  bool keyAboveClean_ = false;  // the row above read its date, track and race whole
  bool keyAsAbove_ = false;     // this row's key cells are those of that row
  struct {
    std::string text, value;
  } raceValue_;
  struct {
    std::uint8_t place = 0;
    LineNumber line = 0;
  } highestPlace_;                                       // of the race being read
  std::array<int, race::kFormHorses + 1> placeLines_{};  // [place]: the last line giving it
  Row row_;                                              // the row being read
  CardRace race_;
  race::RaceCard& card_ = race_.card;
};

}  // namespace

bool ReadCard(ByteSource& source, const std::string& name, const CardHandlers& handlers) {
  CardBuilder builder(name, handlers);
  const std::optional<CsvStop> stop = ReadRecords(
      source, [&builder](LineNumber line, const std::vector<std::string_view>& fields,
                         std::string_view all) { builder.OnRecord(line, fields, all); });
  return builder.Finish(stop);
}

}  // namespace korvant::card
