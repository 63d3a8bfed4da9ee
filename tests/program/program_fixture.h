#pragma once
// The whole program on the headless console, with helpers to type a race.

#include <string>
#include <vector>

#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/headless.h"
#include "program/race_program.h"

namespace korvant::race::fixtures {

struct HeadlessProgram {
  console::HeadlessConsole hc;
  console::ScreenDriver driver{hc.screen, true};
  console::ConsoleDevice device{driver};
  RaceProgram program{hc.console, device};

  console::ScriptedKeyboard& keys() { return hc.keyboard; }
  // The text of a row from a column on, n characters long.
  std::string Text(int row, int col, int n) const {
    return hc.screen.RowText(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
};

struct TypedHorse {
  std::string name;
  std::vector<int> ratings;  // eight, in factor order
};

// Types a race into the race form from its first field: the header, the
// names (Enter past the unused ones) and each horse's ratings, one Enter after
// each, ending on the field after the last rating.
inline void TypeRace(console::ScriptedKeyboard& keys, const std::string& date,
                     const std::string& track, const std::string& raceNo,
                     const std::vector<TypedHorse>& horses) {
  keys.AddText(date);  // the date fills its field and moves on by itself
  for (const std::string& header : {track, raceNo, std::to_string(horses.size())}) {
    keys.AddText(header);
    keys.AddNamed("Enter");
  }
  for (size_t h = 0; h < 13; ++h) {
    if (h < horses.size()) keys.AddText(horses[h].name);
    keys.AddNamed("Enter");
  }
  for (const TypedHorse& horse : horses) {
    for (int rating : horse.ratings) {
      keys.AddText(std::to_string(rating));
      if (rating < 10 && rating >= 0) keys.AddNamed("Enter");  // two digits move on by themselves
    }
  }
}

inline const std::vector<TypedHorse>& WorkedExample() {
  static const std::vector<TypedHorse> horses{
      {"alpha", {8, 9, 7, 6, 5, 9, 8, 4}},
      {"bravo", {6, 7, 8, 9, 6, 5, 7, 6}},
      {"charlie", {5, 4, 6, 3, 7, 2, 5, 8}},
  };
  return horses;
}

}  // namespace korvant::race::fixtures
