/*
 * Carries values between the numbered fields of the race form and the members of a RaceCard, one
 * field per call. Loading, storing and copying pick the member the same way: a switch for the four
 * header fields, then the name and rating lookups. A binding changed in one of them must change in
 * the other two, or a field would show one member and write another. The check looks only at the
 * text and leaves the card alone.
 */
#include "program/race_forms.h"

#include "text/number_text.h"

namespace korvant::race {

void ClearRaceForm(int formNo, RaceCard& card) {
  if (formNo != kRaceForm) return;
  card.RaceDate = kEmptyDate;
  card.TrackName.clear();
  card.RaceNumber.clear();
  card.HorseCount = 0;
  // Only rows 1 to 13 and factors 1 to 8 are reset, since horses and factors count from 1; other
  // slots of the arrays keep what they hold.
  for (int h = 1; h <= kFormHorses; ++h) card.HorseNames[h].clear();
  for (int h = 1; h <= kFormHorses; ++h) {
    for (int f = 1; f <= kFactorCount; ++f) card.Ratings[h][f] = 0;
  }
}

std::string LoadRaceField(int formNo, int fieldNo, const RaceCard& card) {
  if (formNo != kRaceForm) return {};
  switch (fieldNo) {
    case kDateField:
      return card.RaceDate;
    case kTrackField:
      return card.TrackName;
    case kRaceNumberField:
      return card.RaceNumber;
    case kHorseCountField:
      return text::NumberToText(card.HorseCount);
  }
  if (const auto horse = HorseOfNameField(fieldNo)) return card.HorseNames[*horse];
  if (const auto cell = RatingOfField(fieldNo)) {
    return text::NumberToText(card.Ratings[cell->horse][cell->factor]);
  }
  return {};
}

// Nothing is checked here, so a horse count of 20 goes into the card as typed; refusing it is up
// to CheckRaceField.
void StoreRaceField(int formNo, int fieldNo, const std::string& text, RaceCard& card) {
  if (formNo != kRaceForm) return;
  switch (fieldNo) {
    case kDateField:
      card.RaceDate = text;
      return;
    case kTrackField:
      card.TrackName = text;
      return;
    case kRaceNumberField:
      card.RaceNumber = text;
      return;
    case kHorseCountField:
      card.HorseCount = text::TextToNumber(text);
      return;
  }
  // The name and rating ranges do not overlap, so at most one of these two writes happens, and a
  // number beyond both changes nothing.
  if (const auto horse = HorseOfNameField(fieldNo)) card.HorseNames[*horse] = text;
  if (const auto cell = RatingOfField(fieldNo)) {
    card.Ratings[cell->horse][cell->factor] = text::TextToNumber(text);
  }
}

void CopyRaceField(int fieldNo, const RaceCard& from, RaceCard& to) {
  switch (fieldNo) {
    case kDateField:
      to.RaceDate = from.RaceDate;
      return;
    case kTrackField:
      to.TrackName = from.TrackName;
      return;
    case kRaceNumberField:
      to.RaceNumber = from.RaceNumber;
      return;
    case kHorseCountField:
      to.HorseCount = from.HorseCount;
      return;
  }
  if (const auto horse = HorseOfNameField(fieldNo)) to.HorseNames[*horse] = from.HorseNames[*horse];
  if (const auto cell = RatingOfField(fieldNo)) {
    to.Ratings[cell->horse][cell->factor] = from.Ratings[cell->horse][cell->factor];
  }
}

std::string CheckRaceField(int formNo, int fieldNo, const std::string& text) {
  // The empty text means accepted, which is the answer for each field but the horse count.
  if (formNo != kRaceForm || fieldNo != kHorseCountField) return {};
  const float count = text::TextToNumber(text);
  if (count == 0 || rules::IsHorseCount(count)) return {};
  return kHorseCountMessage;
}

}  // namespace korvant::race
