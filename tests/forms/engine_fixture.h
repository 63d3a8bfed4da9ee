#pragma once
// A fresh engine on the headless console, with the test application: the
// program's own race form layout, its values held by the fake host.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/headless.h"
#include "console/keys.h"
#include "forms/fake_host.h"
#include "forms/form_engine.h"
#include "program/race_fields.h"

namespace korvant::forms::testing {

struct EngineFixture {
  console::HeadlessConsole hc;
  FakeHost host;
  FormEngine engine{hc.console, host, race::RaceFieldTable()};

  EngineFixture() { host.ClearForm(2); }

  // Each item is a key name ("Enter", "Ctrl-End") or text typed key by key.
  void Keys(std::initializer_list<std::string> items) {
    for (const std::string& item : items) {
      if (console::KeyByName(item)) {
        hc.keyboard.AddNamed(item);
      } else {
        hc.keyboard.AddText(item);
      }
    }
  }

  // The characters of a row from col, count of them.
  std::string ScreenText(int row, int col, int count) const {
    return hc.screen.RowText(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(count));
  }
  std::string MessageLine() const { return hc.screen.RowText(25); }
  FormState& S() { return engine.State(); }

  // Each time the script runs dry the next step runs: it checks what the
  // screen and state show at that moment and adds the keys that follow.
  void AtPauses(std::vector<std::function<void()>> steps) {
    pauses_ = std::move(steps);
    next_ = 0;
    hc.keyboard.onEmpty = [this] {
      if (next_ < pauses_.size()) pauses_[next_++]();
    };
  }

 private:
  std::vector<std::function<void()>> pauses_;
  size_t next_ = 0;
};

}  // namespace korvant::forms::testing
