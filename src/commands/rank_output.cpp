#include "commands/rank_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "card/card_writer.h"
#include "race/printout.h"
#include "rules/date_check.h"

namespace korvant::commands {
namespace {

using card::CardRace;
using race::Handicap;

// The date a card holds: empty for the form's empty date.
std::string CardDate(const race::RaceCard& card) {
  return card.RaceDate == rules::kEmptyDate ? "" : card.RaceDate;
}

// Races one after the other as the printer file holds them, LF line ends.
class TextRanking : public RankOutput {
 public:
  TextRanking(std::ostream& out, bool inputData) : out_(out), inputData_(inputData) {}
  void Race(const std::string&, const CardRace& race, const Handicap& result,
            const PricedRace*) override {
    Write(race::ResultLines(race.card, result));
    if (inputData_) Write(race::InputDataLines(race.card, result));
    Write(race::ClosingLines());
  }

 private:
  void Write(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) out_ << line << '\n';
  }
  std::ostream& out_;
  bool inputData_;
};

// The shown text of a score depends on it only through DisplayValue (its two
// decimals), so the texts are kept in a fixed number of slots by hundredths:
// the picture's work is done once for the many scores that show alike.
class ShownScores {
 public:
  const std::string& Of(float score) {
    const float shown = race::DisplayValue(score);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &shown, sizeof bits);
    const double hundredths = std::nearbyint(double{shown} * 100);
    const auto index = std::isfinite(hundredths) && std::fabs(hundredths) < 1e9
                           ? static_cast<std::uint64_t>(static_cast<std::int64_t>(hundredths))
                           : std::uint64_t{bits};
    Slot& slot = slots_[index % slots_.size()];
    if (!slot.used || slot.bits != bits) slot = Slot{bits, true, race::ShownScore(score)};
    return slot.text;
  }

 private:
  struct Slot {
    std::uint32_t bits = 0;
    bool used = false;
    std::string text;
  };
  std::array<Slot, 16384> slots_;  // 0.00 to 100.00 each have their own
};

class CsvRanking : public RankOutput {
 public:
  explicit CsvRanking(std::ostream& out) : out_(out) {
    card::WriteCsvLine(out_, {"date", "track", "race", "rank", "score", "horse", "row"});
  }
  // A race's lines are made in one reused text and written at once: the
  // stream's work per write is most of a short line's cost.
  void Race(const std::string&, const CardRace& race, const Handicap& result,
            const PricedRace*) override {
    prefix_.clear();
    card::AppendCsvCell(prefix_, CardDate(race.card));
    prefix_ += ',';
    card::AppendTextCell(prefix_, race.card.TrackName);
    prefix_ += ',';
    card::AppendTextCell(prefix_, race.card.RaceNumber);
    prefix_ += ',';
    lines_.clear();
    for (int k = 1; k <= result.PositionCount; ++k) {
      const int row = result.Ranking[static_cast<std::size_t>(k)];
      name_.clear();
      card::AppendTextCell(name_, race.card.HorseNames[static_cast<std::size_t>(row)]);
      const std::string_view cells[] = {rank_.Of(k),
                                        shown_.Of(result.Scores[static_cast<std::size_t>(row)]),
                                        name_, row_.Of(row)};
      lines_ += prefix_;
      card::AppendCsvLine(lines_, cells);
    }
    out_.write(lines_.data(), static_cast<std::streamsize>(lines_.size()));
  }

 private:
  // A small whole number's decimal text, without a stream or an allocation.
  class Count {
   public:
    std::string_view Of(int value) {
      const auto [end, error] = std::to_chars(text_.data(), text_.data() + text_.size(), value);
      return error == std::errc() ? std::string_view(text_.data(), end - text_.data())
                                  : std::string_view();
    }

   private:
    std::array<char, 16> text_{};
  };

  std::ostream& out_;
  ShownScores shown_;
  std::string prefix_;  // the race's date, track and number, each line's start
  std::string name_;
  std::string lines_;
  Count rank_, row_;
};

// rank --line as CSV: the ranking's columns, then the line's.
class LineCsvRanking : public RankOutput {
 public:
  LineCsvRanking(std::ostream& out, StakeUnit unit) : out_(out), unit_(unit) {
    std::vector<std::string> header{"date", "track", "race", "rank", "score", "horse", "row"};
    header.insert(header.end(), kLineFieldNames.begin(), kLineFieldNames.end());
    card::WriteCsvLine(out_, header);
  }
  void Race(const std::string&, const CardRace& race, const Handicap& result,
            const PricedRace* priced) override {
    const std::string date = card::CsvCell(CardDate(race.card));
    const std::string track = card::TextCell(race.card.TrackName);
    const std::string number = card::TextCell(race.card.RaceNumber);
    std::vector<std::string> cells;
    for (int k = 1; k <= result.PositionCount; ++k) {
      const int row = result.Ranking[static_cast<std::size_t>(k)];
      cells = {date,
               track,
               number,
               std::to_string(k),
               race::ShownScore(result.Scores[static_cast<std::size_t>(row)]),
               card::TextCell(race.card.HorseNames[static_cast<std::size_t>(row)]),
               std::to_string(row)};
      for (const LineField& field : LineFields(*priced, static_cast<std::size_t>(k - 1), unit_))
        cells.push_back(FieldCell(field));
      card::WriteCsvLine(out_, cells);
    }
  }

 private:
  std::ostream& out_;
  StakeUnit unit_;
};

// The stored single-precision value as the shortest decimal that reads back
// to it: read into a double, that decimal is written unchanged.
nlohmann::json StoredValue(float value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  if (error != std::errc()) return nullptr;  // cannot happen: a float needs at most 16
  *end = '\0';
  return std::strtod(text, nullptr);
}

nlohmann::json HorseJson(const race::RaceCard& card, const Handicap& result, int row,
                         const std::vector<int>& rankOfRow) {
  nlohmann::json ratings = nlohmann::json::array();
  for (int f = 1; f <= race::kFactorCount; ++f) {
    ratings.push_back(static_cast<int>(card.Ratings[static_cast<std::size_t>(row)][f]));
  }
  const float score = result.Scores[static_cast<std::size_t>(row)];
  nlohmann::json horse = {{"row", row},
                          {"name", card.HorseNames[static_cast<std::size_t>(row)]},
                          {"ratings", ratings},
                          {"score", StoredValue(score)},
                          {"shown", race::ShownScore(score)}};
  horse["rank"] = rankOfRow[static_cast<std::size_t>(row)] > 0
                      ? nlohmann::json(rankOfRow[static_cast<std::size_t>(row)])
                      : nlohmann::json(nullptr);
  return horse;
}

nlohmann::json FieldJson(const LineField& field) {
  if (field.flag) return *field.value != 0;
  return field.value ? nlohmann::json(*field.value) : nlohmann::json(nullptr);
}

// rank --line: each running horse's line under "line", the model beside the
// horses. The priced rows are the ranking's positions in order.
void AddLine(const PricedRace& priced, StakeUnit unit, nlohmann::json& json) {
  nlohmann::json& horses = json["horses"];
  for (std::size_t k = 0; k < priced.rows.size(); ++k) {
    nlohmann::json line = nlohmann::json::object();
    for (const LineField& field : LineFields(priced, k, unit))
      line[std::string(field.name)] = FieldJson(field);
    horses[static_cast<std::size_t>(priced.rows[k] - 1)]["line"] = line;
  }
  json["line_warnings"] = priced.warnings;
  const auto optional = [](const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  json["scale"] = optional(priced.scale);
  json["alpha"] = optional(priced.blend ? std::optional(priced.blend->alpha) : std::nullopt);
  json["beta"] = optional(priced.blend ? std::optional(priced.blend->beta) : std::nullopt);
}

nlohmann::json RaceJson(const std::string& file, const CardRace& race, const Handicap& result) {
  std::vector<int> rankOfRow(race::kRows, 0);
  nlohmann::json ranking = nlohmann::json::array();
  for (int k = 1; k <= result.PositionCount; ++k) {
    const int row = result.Ranking[static_cast<std::size_t>(k)];
    rankOfRow[static_cast<std::size_t>(row)] = k;
    ranking.push_back(row);
  }
  nlohmann::json horses = nlohmann::json::array();
  for (int row = 1; row <= result.HorseCount; ++row) {
    horses.push_back(HorseJson(race.card, result, row, rankOfRow));
  }
  nlohmann::json json = {{"file", file},
                         {"line", race.line},
                         {"date", CardDate(race.card)},
                         {"track", race.card.TrackName},
                         {"race", race.card.RaceNumber},
                         {"horses", horses},
                         {"ranking", ranking}};
  if (race.id) json["id"] = *race.id;
  if (race.run.ScratchedRows().any()) {
    nlohmann::json scratched = nlohmann::json::array();
    for (int row = 1; row <= result.HorseCount; ++row) {
      if (race.run.Scratched(row)) scratched.push_back(row);
    }
    json["scratched"] = scratched;
  }
  return json;
}

// One array, written a race at a time.
class JsonRanking : public RankOutput {
 public:
  explicit JsonRanking(std::ostream& out, std::optional<StakeUnit> line = std::nullopt)
      : out_(out), line_(line) {
    out_ << '[';
  }
  void Race(const std::string& file, const CardRace& race, const Handicap& result,
            const PricedRace* priced) override {
    nlohmann::json json = RaceJson(file, race, result);
    if (line_ && priced) AddLine(*priced, *line_, json);
    // Every text is UTF-8 already; a byte that is not could only end the run.
    out_ << (first_ ? "\n" : ",\n")
         << json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    first_ = false;
  }
  void End() override { out_ << (first_ ? "]\n" : "\n]\n"); }

 private:
  std::ostream& out_;
  std::optional<StakeUnit> line_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<RankOutput> MakeRankOutput(RankFormat format, bool inputData, std::ostream& out,
                                           const StakeUnit* line) {
  switch (format) {
    case RankFormat::kCsv:
      if (line) return std::make_unique<LineCsvRanking>(out, *line);
      return std::make_unique<CsvRanking>(out);
    case RankFormat::kJson:
      if (line) return std::make_unique<JsonRanking>(out, *line);
      return std::make_unique<JsonRanking>(out);
    case RankFormat::kText:
      break;
  }
  return std::make_unique<TextRanking>(out, inputData);
}

}  // namespace korvant::commands
