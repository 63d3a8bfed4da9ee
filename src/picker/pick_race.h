#pragma once
// The race picker's run: it shows the saved races and answers keys until a
// race is opened or the user leaves. It waits only in the keyboard's key
// wait, so it uses no CPU while nobody types.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/devices.h"
#include "console/driver/screen_driver.h"
#include "console/screen.h"
#include "store/race_store.h"

namespace korvant::picker {

// Gets the chosen race ready to open: empty when it is, else why not (said
// on the message line while the picker stays).
using RaceOpener = std::function<std::string(store::RaceId)>;

struct PickerConsole {
  console::Screen& screen;
  console::Keyboard& keyboard;
  console::Speaker& speaker;
  console::ScreenDriver& driver;
};

// `races` newest first, at least one. The ID of the race opened, or nullopt
// when the user left.
std::optional<store::RaceId> PickRace(PickerConsole console, std::vector<store::RaceSummary> races,
                                      const RaceOpener& open);

}  // namespace korvant::picker
