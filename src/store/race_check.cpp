#include "store/race_check.h"

#include <array>
#include <cmath>

#include "forms/field_table.h"
#include "forms/picture.h"
#include "race/race_forms.h"
#include "text/number_text.h"

namespace korvant::store {
namespace {

constexpr int kFirstNameField = 5;
constexpr int kFirstRatingField = 18;
constexpr size_t kMaxRankedRows = race::kRows - 1;
constexpr size_t kMaxVersionLength = 40;

const forms::FieldDef& Field(int fieldNo) {
  static const auto defs = [] {
    const forms::FieldTable table = forms::FieldTable::Standard();
    std::array<forms::FieldDef, race::kRaceFieldCount + 1> all{};
    for (int k = 1; k <= race::kRaceFieldCount; ++k) all[k] = *table.Read(forms::kRaceForm, k);
    return all;
  }();
  return defs[static_cast<size_t>(fieldNo)];
}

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

std::string FieldName(int k) {
  if (k == 1) return "the date";
  if (k == 2) return "the track";
  if (k == 3) return "the race number";
  if (k == race::kHorseCountField) return "the number of horses";
  if (k < kFirstRatingField) return "horse " + std::to_string(k - kFirstNameField + 1) + "'s name";
  const int offset = k - kFirstRatingField;
  return "horse " + std::to_string(offset / race::kFactorCount + 1) + "'s rating " +
         std::to_string(offset % race::kFactorCount + 1);
}

int NameField(int horse) {
  return kFirstNameField + horse - 1;
}

int RatingField(int horse, int factor) {
  return kFirstRatingField + (horse - 1) * race::kFactorCount + factor - 1;
}

bool AllFinite(const std::vector<float>& values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

std::string CardDamage(const race::RaceCard& card) {
  std::string damage = TextFieldDamage(1, card.RaceDate);
  if (damage.empty()) damage = TextFieldDamage(2, card.TrackName);
  if (damage.empty()) damage = TextFieldDamage(3, card.RaceNumber);
  if (damage.empty()) damage = NumberFieldDamage(race::kHorseCountField, card.HorseCount);
  for (int h = 1; h <= race::kFormHorses && damage.empty(); ++h)
    damage = TextFieldDamage(NameField(h), card.HorseNames[h]);
  for (int h = 1; h <= race::kFormHorses && damage.empty(); ++h) {
    for (int f = 1; f <= race::kFactorCount && damage.empty(); ++f)
      damage = NumberFieldDamage(RatingField(h, f), card.Ratings[h][f]);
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

}  // namespace

std::string TextFieldDamage(int fieldNo, const std::string& text) {
  const forms::FieldDef& field = Field(fieldNo);
  const bool isDate = field.FieldType == "D";
  if (text.size() > static_cast<size_t>(field.Length) ||
      (isDate && text.size() != static_cast<size_t>(field.Length)))
    return FieldName(fieldNo) + " does not have the field's length";
  for (size_t k = 0; k < text.size(); ++k) {
    if (!IsPrintable(text[k]))
      return FieldName(fieldNo) + " holds a character outside codes 32 to 126";
    if (!FitsPosition(field, static_cast<int>(k + 1), text[k]))
      return FieldName(fieldNo) + " holds a character its field does not take";
  }
  return {};
}

std::string NumberFieldDamage(int fieldNo, float value) {
  const forms::FieldDef& field = Field(fieldNo);
  if (!std::isfinite(value) || value != std::trunc(value))
    return FieldName(fieldNo) + " is not a whole number";
  std::string shown = text::NumberToText(value);
  if (!shown.empty() && shown.front() == ' ') shown.erase(0, 1);
  if (shown.size() > static_cast<size_t>(field.Length))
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
  return damage;
}

}  // namespace korvant::store
