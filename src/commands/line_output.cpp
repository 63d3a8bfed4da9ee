/*
 * Turns a priced race into CSV or JSON text. Both formats walk priced.rows and take their figures
 * from LineFields, so a field added there reaches both; the row, horse and score in front are
 * written here. A missing figure stays in JSON as null under its key, while the exotics keys
 * appear only when asked for.
 */
#include "commands/line_output.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "card/card_writer.h"
#include "line/tote_ladder.h"
#include "race/printout.h"
#include "rules/date_check.h"
#include "text/printed.h"

namespace korvant::commands {
namespace {

// The card's marker for no date is written as an empty text, not as the marker itself.
std::string CardDate(const race::RaceCard& card) {
  return card.RaceDate == rules::kEmptyDate ? "" : card.RaceDate;
}

// Takes a form row, not a position in priced.rows: Scores is indexed by row.
float ScoreOf(const LineReport& report, int row) {
  return report.ranked.Scores[static_cast<std::size_t>(row)];
}

// ---- CSV

std::string Csv(const LineReport& report) {
  std::ostringstream out;
  // Heading and cells are matched by position alone, so LineFields must give its fields in the
  // order of kLineFieldNames, after these three.
  std::vector<std::string> cells{"row", "horse", "score"};
  for (const std::string_view name : kLineFieldNames) cells.emplace_back(name);
  card::WriteCsvLine(out, cells);
  const PricedRace& priced = report.priced;
  for (std::size_t k = 0; k < priced.rows.size(); ++k) {
    const int row = priced.rows[k];
    cells = {std::to_string(row),
             card::TextCell(report.card.HorseNames[static_cast<std::size_t>(row)]),
             race::ShownScore(ScoreOf(report, row))};
    for (const LineField& field : LineFields(priced, k, report.unit))
      cells.push_back(FieldCell(field));
    card::WriteCsvLine(out, cells);
  }
  return out.str();
}

// ---- JSON

nlohmann::ordered_json Optional(const std::optional<double>& value) {
  // Keeps the key in the object with null, so a reader can tell "no value" from 0.
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// k is a position in priced.rows. The score is given twice, as stored and as the printout shows
// it. A field marked as a flag becomes true or false and is read without a check, so it must hold
// a value.
nlohmann::ordered_json HorseJson(const LineReport& report, std::size_t k) {
  const int row = report.priced.rows[k];
  const float score = ScoreOf(report, row);
  nlohmann::ordered_json horse = {{"row", row},
                                  {"horse", report.card.HorseNames[static_cast<std::size_t>(row)]},
                                  {"score", StoredDecimal(score)},
                                  {"shown", race::ShownScore(score)}};
  for (const LineField& field : LineFields(report.priced, k, report.unit))
    horse[std::string(field.name)] =
        field.flag ? nlohmann::ordered_json(*field.value != 0) : Optional(field.value);
  return horse;
}

// places is how many finishers a combination names: 2 for exactas, 3 for trifectas.
nlohmann::ordered_json ExoticsJson(const PricedRace& priced, int places) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Exotic& exotic : Exotics(priced, places))
    list.push_back({{"rows", exotic.firstRows},
                    {"probability", exotic.chance},
                    {"fair_payoff", exotic.fairPayoff}});
  return list;
}

nlohmann::ordered_json WeightsJson(const LineModel& model) {
  nlohmann::ordered_json weights = nlohmann::ordered_json::array();
  // Factors count from 1, so slot 0 of the weights is skipped and the first element of the JSON
  // array is factor 1.
  for (int j = 1; j <= race::kFactorCount; ++j)
    weights.push_back(StoredDecimal(model.rankWeights[static_cast<std::size_t>(j)]));
  return weights;
}

std::string Json(const LineReport& report) {
  nlohmann::ordered_json horses = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < report.priced.rows.size(); ++k)
    horses.push_back(HorseJson(report, k));
  const LineModel& model = report.model;
  nlohmann::ordered_json json = {
      {"id", report.id},
      {"date", CardDate(report.card)},
      {"track", report.card.TrackName},
      {"race", report.card.RaceNumber},
      {"weights", WeightsJson(model)},
      {"fitted_weights", model.fittedWeights},
      {"scale", Optional(model.scale)},
      {"alpha", Optional(model.blend ? std::optional(model.blend->alpha) : std::nullopt)},
      {"beta", Optional(model.blend ? std::optional(model.blend->beta) : std::nullopt)},
      {"kelly", report.kelly},
      {"bankroll", Optional(report.unit.bankroll)},
      {"warnings", report.priced.warnings},
      {"horses", horses}};
  // Added after the fixed keys; as the object keeps insertion order, these come last, behind the
  // horses.
  if (report.exotics) {
    json["exactas"] = ExoticsJson(report.priced, 2);
    json["trifectas"] = ExoticsJson(report.priced, 3);
    json["exotics_note"] = kExoticsNote;
  }
  // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
  // handler would throw and lose the whole output over one odd name.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string LineCsv(const LineReport& report) {
  return Csv(report);
}

std::string LineJson(const LineReport& report) {
  return Json(report);
}

}  // namespace korvant::commands
