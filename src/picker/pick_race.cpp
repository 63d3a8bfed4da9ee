/*
 * Runs the picker as a loop: draw, wait for a key, apply it, act on the step that comes back. The
 * loop ends only when the user leaves or the opener accepts a race.
 */
#include "picker/pick_race.h"

#include <utility>

#include "picker/picker_keys.h"
#include "picker/picker_lines.h"
#include "picker/picker_screen.h"
#include "picker/race_picker.h"

namespace korvant::picker {

std::optional<store::RaceId> PickRace(PickerConsole console, std::vector<store::RaceSummary> races,
                                      const RaceOpener& open) {
  // Measured before the races are moved into the picker.
  const int idWidth = IdWidth(races);
  RacePicker picker(std::move(races), kListRows);
  ShowPickerScreen(console.screen, console.driver);
  std::string message;  // gone with the next key, as the form's messages are
  for (;;) {
    DrawPicker(console.screen, picker, idWidth, message);
    const std::string key = console.keyboard.ReadKey();
    message.clear();
    switch (ApplyKey(picker, key)) {
      case PickerStep::kShown:
        break;
      case PickerStep::kRefused:
        console.speaker.Bell();
        break;
      case PickerStep::kLeave:
        return std::nullopt;
      case PickerStep::kOpen:
        // Never null here: ApplyKey answers kOpen only when a race is chosen.
        const store::RaceSummary& chosen = *picker.Chosen();
        // A damaged race never reaches the opener. Whichever text results, an empty one means the
        // race is ready.
        message = chosen.damaged ? DamagedText(chosen.id) : open(chosen.id);
        if (message.empty()) return chosen.id;
        console.speaker.Bell();
        break;
    }
  }
}

}  // namespace korvant::picker
