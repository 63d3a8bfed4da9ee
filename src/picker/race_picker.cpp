#include "picker/race_picker.h"

#include <algorithm>

#include "text/text_ops.h"

namespace korvant::picker {
namespace {

// The track and the names, each on a line of its own, so that a filter
// (codes 32 to 126 only) never matches across two of them.
std::string FoldedNames(const store::RaceSummary& race) {
  std::string names = text::LowerCase(race.track);
  for (const std::string& name : race.horseNames) {
    if (!name.empty()) names += '\n' + text::LowerCase(name);
  }
  return names;
}

}  // namespace

RacePicker::RacePicker(std::vector<store::RaceSummary> races, std::size_t pageRows)
    : races_(std::move(races)), pageRows_(std::max<std::size_t>(pageRows, 1)) {
  foldedNames_.reserve(races_.size());
  for (const store::RaceSummary& race : races_) foldedNames_.push_back(FoldedNames(race));
  Refilter();
}

void RacePicker::Type(char ch) {
  filter_ += ch;
  Refilter();
}

bool RacePicker::Backspace() {
  if (filter_.empty()) return false;
  filter_.pop_back();
  Refilter();
  return true;
}

bool RacePicker::ClearFilter() {
  if (filter_.empty()) return false;
  filter_.clear();
  Refilter();
  return true;
}

bool RacePicker::Matches(std::size_t race) const {
  return foldedFilter_.empty() || text::Contains(foldedNames_[race], foldedFilter_);
}

void RacePicker::Refilter() {
  // The race under the cursor, or one past every race when there is none.
  const std::size_t was = matches_.empty() ? races_.size() : matches_[cursor_];
  foldedFilter_ = text::LowerCase(filter_);
  matches_.clear();
  std::size_t place = 0;
  for (std::size_t race = 0; race < races_.size(); ++race) {
    if (!Matches(race)) continue;
    if (race == was) place = matches_.size();
    matches_.push_back(race);
  }
  top_ = 0;
  MoveTo(place);
}

// The cursor to `place` (kept within the matches); the page follows it
// only as far as it must.
void RacePicker::MoveTo(std::size_t place) {
  if (matches_.empty()) {
    cursor_ = top_ = 0;
    return;
  }
  cursor_ = std::min(place, matches_.size() - 1);
  if (cursor_ < top_) top_ = cursor_;
  if (cursor_ >= top_ + pageRows_) top_ = cursor_ + 1 - pageRows_;
}

void RacePicker::Up() {
  if (cursor_ > 0) MoveTo(cursor_ - 1);
}

void RacePicker::Down() {
  MoveTo(cursor_ + 1);
}

// A page turns the list by a whole page, as far as there are races: the
// cursor keeps its row on the page unless the list ends first.
void RacePicker::PageUp() {
  const std::size_t step = std::min(pageRows_, top_);
  top_ -= step;
  MoveTo(cursor_ > pageRows_ ? cursor_ - pageRows_ : 0);
}

void RacePicker::PageDown() {
  const std::size_t lastTop = matches_.size() > pageRows_ ? matches_.size() - pageRows_ : 0;
  top_ = std::min(top_ + pageRows_, lastTop);
  MoveTo(cursor_ + pageRows_);
}

void RacePicker::Home() {
  MoveTo(0);
}

void RacePicker::End() {
  MoveTo(matches_.empty() ? 0 : matches_.size() - 1);
}

std::optional<std::size_t> RacePicker::Cursor() const {
  if (matches_.empty()) return std::nullopt;
  return cursor_;
}

const store::RaceSummary* RacePicker::Chosen() const {
  return matches_.empty() ? nullptr : &races_[matches_[cursor_]];
}

std::vector<const store::RaceSummary*> RacePicker::Page() const {
  std::vector<const store::RaceSummary*> page;
  for (std::size_t k = top_; k < matches_.size() && page.size() < pageRows_; ++k)
    page.push_back(&races_[matches_[k]]);
  return page;
}

}  // namespace korvant::picker
