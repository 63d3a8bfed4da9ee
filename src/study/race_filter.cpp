/*
 * Reads dates into sortable numbers and tests a saved race's track and date against the study's
 * limits.
 */
#include "study/race_filter.h"

#include "rules/race_date.h"
#include "text/text_ops.h"

namespace korvant::study {
std::optional<DateKey> ReadDate(std::string_view text) {
  return rules::DateKeyOf(text);
}

std::optional<DateKey> ReadDateOption(std::string_view text) {
  const rules::DateRead read = rules::ReadDate(text);
  if (!read.Good()) return std::nullopt;
  return rules::DateKeyOf(read.value);
}

bool RaceFilter::Takes(const race::RaceCard& card) const {
  if (track && !text::SameName(card.TrackName, *track)) return false;
  // Without limits the date is not read at all, so undated races pass.
  if (!from && !to) return true;
  const std::optional<DateKey> date = ReadDate(card.RaceDate);
  if (!date) return false;
  return (!from || *date >= *from) && (!to || *date <= *to);
}

}  // namespace korvant::study
