#pragma once
// The race picker's state: the saved races, the text that narrows them, the
// cursor and the page that shows. It decides; drawing and keys are elsewhere.
// Pure.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/race_store.h"

namespace korvant::picker {

class RacePicker {
 public:
  // `races` newest first, as the store lists them; `pageRows` of them show at
  // a time (at least one).
  RacePicker(std::vector<store::RaceSummary> races, std::size_t pageRows);

  // The filter (as typed) keeps the races whose track or some horse's name
  // holds it, case ignored. The cursor stays on its race while that race still
  // matches, else it goes to the newest match.
  void Type(char ch);
  bool Backspace();    // false when the filter was empty
  bool ClearFilter();  // false when there was none
  const std::string& Filter() const { return filter_; }

  void Up();
  void Down();
  void PageUp();
  void PageDown();
  void Home();
  void End();

  std::size_t Total() const { return races_.size(); }
  std::size_t Count() const { return matches_.size(); }
  // The cursor's place among the matches, 0 for the newest; nullopt when
  // nothing matches.
  std::optional<std::size_t> Cursor() const;
  std::size_t Top() const { return top_; }  // the first match on the page
  std::size_t PageRows() const { return pageRows_; }
  // The race under the cursor, or nullptr when nothing matches.
  const store::RaceSummary* Chosen() const;
  // The matches on the page, from Top on.
  std::vector<const store::RaceSummary*> Page() const;

 private:
  void Refilter();
  void MoveTo(std::size_t place);
  bool Matches(std::size_t race) const;

  std::vector<store::RaceSummary> races_;
  std::vector<std::string> foldedNames_;  // per race: track and names, lower case
  std::size_t pageRows_;
  std::string filter_;                // as typed
  std::string foldedFilter_;          // in lower case
  std::vector<std::size_t> matches_;  // indices into races_, newest first
  std::size_t cursor_ = 0;            // into matches_
  std::size_t top_ = 0;
};

}  // namespace korvant::picker
