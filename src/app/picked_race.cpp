// korvant open without an ID: the saved races in the picker on the terminal,
// and the race chosen in the form, on the same terminal, as `open ID` opens it.

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/opened_race.h"
#include "app/race_runs.h"
#include "cli/command_runner.h"
#include "commands/command_outcome.h"
#include "commands/list_command.h"
#include "console/driver/screen_driver.h"
#include "console/exit_request.h"
#include "picker/pick_race.h"

namespace korvant::app {
namespace {

constexpr const char* kNeedsRace =
    "open needs a race ID or 'last' outside a terminal, where no race can be picked";

int RefuseWithoutTerminal(const cli::Invocation& invocation) {
  cli::Invocation refused = invocation;
  refused.action = cli::Invocation::Action::kError;
  refused.error = kNeedsRace;
  return cli::RefuseCommandLine(refused);
}

std::vector<store::RaceSummary> AllRaces(store::RaceStore* races) {
  std::vector<store::RaceSummary> all;
  if (races != nullptr)
    races->ForEachNamedSummary([&all](const store::RaceSummary& race) { all.push_back(race); });
  return all;
}

// What Enter in the picker gets ready: the race, read afresh, or why not.
std::string LoadChosen(Opened& opened, store::RaceId id) {
  try {
    opened.race = opened.races->Load(id);
  } catch (const store::StoreError& failure) {
    return failure.what();
  }
  if (opened.race) return {};
  return "Race " + std::to_string(id) + " is no longer saved";
}

// The picker on the terminal until a race is ready in `opened` (then
// nullopt) or the picker ends the program (its status). A signal ends the
// program as it would, the terminal restored: the picker has nothing to keep.
std::optional<int> Pick(TerminalScreen& shown, std::vector<store::RaceSummary> races,
                        Opened& opened) {
  console::Terminal& terminal = *shown.terminal;
  console::ScreenDriver driver(shown.screen, terminal.Utf8());
  std::string stopMessage;
  try {
    const auto id =
        picker::PickRace({shown.screen, terminal, terminal, driver}, std::move(races),
                         [&opened](store::RaceId id) { return LoadChosen(opened, id); });
    if (id) return std::nullopt;
    terminal.Render();
  } catch (const console::ExitRequest& request) {
    terminal.ExitAsSignal(request.signal);
  } catch (const std::exception& failure) {
    stopMessage = std::string("internal error: ") + failure.what();
  }
  terminal.Restore();
  if (stopMessage.empty()) return cli::kDoneStatus;
  std::fputs(commands::MessageLine(stopMessage).c_str(), stderr);
  return kFatalStatus;
}

}  // namespace

int RunPickedRace(const cli::Invocation& invocation, const cli::StoreChoice& store,
                  const std::string& printer) {
  if (!console::Terminal::StandardStreamsAreTerminals()) return RefuseWithoutTerminal(invocation);
  const commands::Problems problems(std::cerr);
  if (store.path.empty()) {
    problems.Say(store.problem);
    return kFailureStatus;
  }
  Opened opened;
  std::vector<store::RaceSummary> races;
  if (commands::Reported(problems, [&] {
        opened.races = OpenSavedRaces(store.path);
        races = AllRaces(opened.races.get());
        return commands::Outcome::kDone;
      }) != commands::Outcome::kDone) {
    return kFailureStatus;
  }
  if (races.empty()) {
    std::cout << commands::kNoSavedRaces << '\n';
    return cli::kDoneStatus;
  }
  const std::unique_ptr<TerminalScreen> shown = OpenTerminalScreen();
  if (!shown) return kNoTerminalStatus;
  if (const auto status = Pick(*shown, std::move(races), opened)) return *status;
  return RunOpenedRace(std::move(opened), invocation, store, printer, shown.get());
}

}  // namespace korvant::app
