/*
 * Ties the field numbers of the race form to the members of a RaceCard. Loading, storing and
 * clearing share one layout: three texts and the horse count, then the names, then the ratings.
 * Numbers are converted from and to text on the way, and a form number other than kRaceForm
 * changes nothing and yields empty text.
 */
#include "race/race_forms.h"

#include "text/number_text.h"

namespace korvant::race {
namespace {

constexpr int kFirstNameField = 5;
// The 13 names take fields 5 to 17, so the ratings begin right after them; if the first name field
// or the number of horses changes, this must move too.
constexpr int kFirstRatingField = 18;

struct RatingCell {
  int horse;
  int factor;
};

// Fields 18 to 121 hold the ratings horse by horse, eight factors each.
RatingCell RatingOf(int fieldNo) {
  // Field 27 has offset 9: 9 / 8 + 1 is horse 2, and 9 % 8 + 1 is factor 2.
  const int offset = fieldNo - kFirstRatingField;
  return {offset / kFactorCount + 1, offset % kFactorCount + 1};
}

bool IsNameField(int fieldNo) {
  return fieldNo >= kFirstNameField && fieldNo < kFirstNameField + kFormHorses;
}

bool IsRatingField(int fieldNo) {
  return fieldNo >= kFirstRatingField && fieldNo <= kRaceFieldCount;
}

}  // namespace

// Resets just what the form can show. Row 0, the rows after the form's horses and the factor
// columns outside 1 to 8 keep their values, and the date becomes kEmptyDate.
void ClearRaceForm(int formNo, RaceCard& card) {
  if (formNo != kRaceForm) return;
  card.RaceDate = kEmptyDate;
  card.TrackName.clear();
  card.RaceNumber.clear();
  card.HorseCount = 0;
  for (int h = 1; h <= kFormHorses; ++h) card.HorseNames[h].clear();
  for (int h = 1; h <= kFormHorses; ++h) {
    for (int f = 1; f <= kFactorCount; ++f) card.Ratings[h][f] = 0;
  }
}

std::string LoadRaceField(int formNo, int fieldNo, const RaceCard& card) {
  if (formNo != kRaceForm) return {};
  switch (fieldNo) {
    case 1:
      return card.RaceDate;
    case 2:
      return card.TrackName;
    case 3:
      return card.RaceNumber;
    case kHorseCountField:
      return text::NumberToText(card.HorseCount);
  }
  if (IsNameField(fieldNo)) return card.HorseNames[fieldNo - kFirstNameField + 1];
  if (IsRatingField(fieldNo)) {
    const RatingCell cell = RatingOf(fieldNo);
    return text::NumberToText(card.Ratings[cell.horse][cell.factor]);
  }
  return {};
}

void StoreRaceField(int formNo, int fieldNo, const std::string& text, RaceCard& card) {
  if (formNo != kRaceForm) return;
  switch (fieldNo) {
    case 1:
      card.RaceDate = text;
      return;
    case 2:
      card.TrackName = text;
      return;
    case 3:
      card.RaceNumber = text;
      return;
    case kHorseCountField:
      card.HorseCount = text::TextToNumber(text);
      return;
  }
  // Field 5 is row 1, as in LoadRaceField. A number that is neither a name nor a rating field
  // falls through both tests and stores nothing.
  if (IsNameField(fieldNo)) card.HorseNames[fieldNo - kFirstNameField + 1] = text;
  if (IsRatingField(fieldNo)) {
    const RatingCell cell = RatingOf(fieldNo);
    card.Ratings[cell.horse][cell.factor] = text::TextToNumber(text);
  }
}

// An empty result means the field passes. The card isn't touched; storing is a separate call.
std::string CheckRaceField(int formNo, int fieldNo, const std::string& text) {
  if (formNo != kRaceForm || fieldNo != kHorseCountField) return {};
  const float count = text::TextToNumber(text);
  // 0 passes, and so does a fraction within the range such as 2.5, but 0.5 and 14 do not. NaN
  // fails all these comparisons and gets the message.
  if (count == 0 || (count >= 1 && count <= kFormHorses)) return {};
  return kHorseCountMessage;
}

}  // namespace korvant::race
