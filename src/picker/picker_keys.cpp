/*
 * Maps one key text to a change of the picker and tells the caller what to do next. Moves are
 * looked up in a table, then come Enter, Esc and Backspace, and what is left is either a character
 * for the filter or refused.
 */
#include "picker/picker_keys.h"

#include <functional>
#include <utility>

#include "console/keys.h"
#include "rules/race_rules.h"

namespace korvant::picker {
namespace {

// The filter is as long as a track, so a longer horse name could not be typed in full.
static_assert(rules::kTrackLength >= rules::kNameLength);

using console::KeyId;

struct Move {
  KeyId key;
  void (RacePicker::*step)();
};

constexpr Move kMoves[] = {
    {KeyId::kUp, &RacePicker::Up},         {KeyId::kDown, &RacePicker::Down},
    {KeyId::kPgUp, &RacePicker::PageUp},   {KeyId::kPgDn, &RacePicker::PageDown},
    {KeyId::kHome, &RacePicker::Home},     {KeyId::kEnd, &RacePicker::End},
    {KeyId::kCtrlHome, &RacePicker::Home}, {KeyId::kCtrlEnd, &RacePicker::End},
};

bool Is(std::string_view key, KeyId id) {
  return key == console::TextOfKey(id);
}

// A character the filter can hold: a track's and a name's characters.
bool Findable(std::string_view key) {
  // Control codes are also one character long, so the range is what keeps them out.
  return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

PickerStep Shown(bool changed) {
  return changed ? PickerStep::kShown : PickerStep::kRefused;
}

}  // namespace

PickerStep ApplyKey(RacePicker& picker, std::string_view key) {
  for (const Move& move : kMoves) {
    if (Is(key, move.key)) {
      std::invoke(move.step, picker);
      return PickerStep::kShown;
    }
  }
  if (Is(key, KeyId::kEnter)) return picker.Chosen() ? PickerStep::kOpen : PickerStep::kRefused;
  // ClearFilter is false only when there was no filter, so with one typed the first Esc clears it
  // and the second leaves.
  if (Is(key, KeyId::kEsc)) return picker.ClearFilter() ? PickerStep::kShown : PickerStep::kLeave;
  if (Is(key, KeyId::kBackspace)) return Shown(picker.Backspace());
  if (!Findable(key) || picker.Filter().size() >= kFilterLength) return PickerStep::kRefused;
  picker.Type(key[0]);
  return PickerStep::kShown;
}

}  // namespace korvant::picker
