#pragma once
// What a key does in the race picker: the arrows and page keys move, a
// character narrows the list, Backspace and Esc undo that, Enter chooses and
// Esc on an unfiltered list leaves. Pure.

#include <string_view>

#include "picker/race_picker.h"
#include "rules/race_rules.h"

namespace korvant::picker {

// The longest filter: as long as the longest text it can find (a track).
inline constexpr std::size_t kFilterLength = rules::kTrackLength;

enum class PickerStep {
  kShown,    // the picker changed (or the key moved nothing): show it
  kOpen,     // open the race under the cursor
  kLeave,    // leave without a race
  kRefused,  // the key has nothing to do here: the bell
};

// Applies one key text (console/keys.h) to the picker.
PickerStep ApplyKey(RacePicker& picker, std::string_view key);

}  // namespace korvant::picker
