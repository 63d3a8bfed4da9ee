#include "study/race_filter.h"

#include "forms/date_check.h"
#include "text/text_ops.h"

namespace korvant::study {
namespace {

constexpr int kCenturyTurn = 70;  // two-digit years below it are 20YY

std::string Folded(std::string text) {
  text::TrimRight(text);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool Digits(std::string_view text) {
  return text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9';
}

}  // namespace

std::optional<DateKey> ReadDate(std::string_view text) {
  if (text.size() != 8 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const std::string_view month = text.substr(0, 2), day = text.substr(3, 2), year = text.substr(6);
  if (!Digits(month) || !Digits(day) || !Digits(year)) return std::nullopt;
  if (!forms::DateMessage("D", text, "").empty()) return std::nullopt;
  const int yy = std::stoi(std::string(year));
  const int fullYear = yy < kCenturyTurn ? 2000 + yy : 1900 + yy;
  return fullYear * 10000 + std::stoi(std::string(month)) * 100 + std::stoi(std::string(day));
}

bool RaceFilter::Takes(const race::RaceCard& card) const {
  if (track && Folded(card.TrackName) != Folded(*track)) return false;
  if (!from && !to) return true;
  const std::optional<DateKey> date = ReadDate(card.RaceDate);
  if (!date) return false;
  return (!from || *date >= *from) && (!to || *date <= *to);
}

}  // namespace korvant::study
