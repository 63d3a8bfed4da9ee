#include "store/race_check.h"

#include <bitset>
#include <cmath>
#include <vector>

#include "forms/picture.h"
#include "program/race_fields.h"

namespace korvant::store {
namespace {

constexpr size_t kMaxRankedRows = race::kRows - 1;
constexpr size_t kMaxVersionLength = 40;

bool IsPrintable(char c) {
  return c >= 32 && c <= 126;
}

// Whether c may stand at 1-based position pos of the field.
bool FitsPosition(const forms::FieldDef& field, int pos, char c) {
  if (!forms::IsInputPosition(field.Picture, pos))
    return c == field.Picture[static_cast<size_t>(pos - 1)];
  if (c == ' ') return true;
  const auto check = forms::CheckChar(forms::PictureCharAt(field.Picture, pos), c,
                                      forms::IsNumericType(field.FieldType));
  return check.verdict == forms::CharCheck::Verdict::kAccepted;
}

// A field's rules worked out once from its definition, so that checking a
// store of many races costs a table look-up a character.
struct FieldRule {
  size_t length = 0;
  bool exactLength = false;                // a date keeps all its positions
  std::vector<std::bitset<128>> accepted;  // by position from 0
  double lowest = 0, highest = 0;          // a number's range in its positions
};

FieldRule RuleOf(const forms::FieldDef& field) {
  FieldRule rule;
  rule.length = static_cast<size_t>(field.Length);
  rule.exactLength = field.FieldType == "D";
  rule.accepted.resize(rule.length);
  for (size_t pos = 0; pos < rule.length; ++pos) {
    for (char c = 32; c <= 126; ++c)
      rule.accepted[pos][static_cast<size_t>(c)] =
          FitsPosition(field, static_cast<int>(pos + 1), c);
  }
  // Whole numbers only (the pictures have no point): all positions digits, or
  // a minus sign and one position fewer.
  rule.highest = std::pow(10.0, field.Length) - 1;
  rule.lowest = -(std::pow(10.0, field.Length - 1) - 1);
  return rule;
}

const FieldRule& Rule(int fieldNo) {
  static const auto rules = [] {
    std::vector<FieldRule> all(race::kRaceFieldCount + 1);
    for (int k = 1; k <= race::kRaceFieldCount; ++k)
      all[static_cast<size_t>(k)] = RuleOf(race::RaceFieldDef(k));
    return all;
  }();
  return rules[static_cast<size_t>(fieldNo)];
}

std::string FieldName(int k) {
  if (k == race::kDateField) return "the date";
  if (k == race::kTrackField) return "the track";
  if (k == race::kRaceNumberField) return "the race number";
  if (k == race::kHorseCountField) return "the number of horses";
  if (k < race::kFirstRatingField)
    return "horse " + std::to_string(k - race::kFirstNameField + 1) + "'s name";
  const int offset = k - race::kFirstRatingField;
  return "horse " + std::to_string(offset / race::kFactorCount + 1) + "'s rating " +
         std::to_string(offset % race::kFactorCount + 1);
}

bool AllFinite(const std::vector<float>& values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The fast test of a rating: whole and within the field's range.
bool NumberFits(int fieldNo, float value) {
  const FieldRule& rule = Rule(fieldNo);
  return std::isfinite(value) && value == std::trunc(value) && value >= rule.lowest &&
         value <= rule.highest;
}

std::string CardDamage(const race::RaceCard& card) {
  std::string damage = TextFieldDamage(race::kDateField, card.RaceDate);
  if (damage.empty()) damage = TextFieldDamage(race::kTrackField, card.TrackName);
  if (damage.empty()) damage = TextFieldDamage(race::kRaceNumberField, card.RaceNumber);
  if (damage.empty()) damage = NumberFieldDamage(race::kHorseCountField, card.HorseCount);
  for (int h = 1; h <= race::kFormHorses && damage.empty(); ++h)
    damage = TextFieldDamage(race::NameField(h), card.HorseNames[h]);
  for (int h = 1; h <= race::kFormHorses && damage.empty(); ++h) {
    for (int f = 1; f <= race::kFactorCount && damage.empty(); ++f) {
      const int field = race::RatingField(h, f);
      if (!NumberFits(field, card.Ratings[h][f]))
        damage = NumberFieldDamage(field, card.Ratings[h][f]);
    }
  }
  return damage;
}

std::string VersionDamage(const std::string& version) {
  if (version.size() > kMaxVersionLength) return "the program version is too long";
  for (char c : version) {
    if (!IsPrintable(c)) return "the program version holds a character outside codes 32 to 126";
  }
  return {};
}

// Places from 1 to the form's 13 horses, each held by one row at most; a
// payoff positive and only beside a winner.
std::string ResultDamage(const race::RaceRun& run) {
  std::bitset<race::kFormHorses + 1> taken;
  for (int row = 1; row <= race::kFormHorses; ++row) {
    const int place = run.Place(row);
    if (place == 0) continue;
    if (place > race::kFormHorses) return "a place is beyond the form's horses";
    if (taken[static_cast<size_t>(place)]) return "two horses hold the same place";
    taken.set(static_cast<size_t>(place));
  }
  for (int row = 1; row <= race::kFormHorses; ++row) {
    const std::optional<double> payoff = run.Payoff(row);
    if (!payoff) continue;
    if (!std::isfinite(*payoff) || *payoff <= 0) return "the win payoff is not a positive amount";
    if (run.Place(row) != 1) return "a win payoff is recorded without a winner";
  }
  return {};
}

}  // namespace

std::string TextFieldDamage(int fieldNo, const std::string& text) {
  const FieldRule& rule = Rule(fieldNo);
  if (text.size() > rule.length || (rule.exactLength && text.size() != rule.length))
    return FieldName(fieldNo) + " does not have the field's length";
  for (size_t k = 0; k < text.size(); ++k) {
    if (!IsPrintable(text[k]))
      return FieldName(fieldNo) + " holds a character outside codes 32 to 126";
    if (!rule.accepted[k][static_cast<size_t>(text[k])])
      return FieldName(fieldNo) + " holds a character its field does not take";
  }
  return {};
}

std::string NumberFieldDamage(int fieldNo, float value) {
  const FieldRule& rule = Rule(fieldNo);
  if (!std::isfinite(value) || value != std::trunc(value))
    return FieldName(fieldNo) + " is not a whole number";
  if (value < rule.lowest || value > rule.highest)
    return FieldName(fieldNo) + " does not fit its field";
  return {};
}

bool IsSaveTime(const std::string& text) {
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size()) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    const bool digit = text[k] >= '0' && text[k] <= '9';
    if (kShape[k] == 'd' ? !digit : text[k] != kShape[k]) return false;
  }
  return true;
}

std::string RankingDamage(const SavedRanking& ranking) {
  if (ranking.scores.empty() || ranking.scores.size() > kMaxRankedRows)
    return "the scores are not one a horse";
  if (!AllFinite(ranking.scores) || !AllFinite(ranking.weights))
    return "a score or weight is not a number";
  if (ranking.weights.size() != static_cast<size_t>(race::kFactorCount))
    return "the weights are not one a factor";
  if (ranking.order.size() > ranking.scores.size()) return "the ranking is longer than the field";
  for (int row : ranking.order) {
    if (row < 1 || static_cast<size_t>(row) > ranking.scores.size())
      return "the ranking names a horse row that has no score";
  }
  return {};
}

std::string RaceDamage(const SavedRace& race) {
  std::string damage = CardDamage(race.card);
  if (damage.empty() && !IsSaveTime(race.firstSaved)) damage = "the first save time is malformed";
  if (damage.empty() && !IsSaveTime(race.lastSaved)) damage = "the last save time is malformed";
  if (damage.empty()) damage = VersionDamage(race.programVersion);
  if (damage.empty() && race.ranking) damage = RankingDamage(*race.ranking);
  if (damage.empty()) damage = ResultDamage(race.run);
  return damage;
}

}  // namespace korvant::store
