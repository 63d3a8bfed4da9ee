// The completions in the real shells, as a user meets them: bash and zsh run
// in a terminal with korvant's completion loaded, the program on PATH and a
// store of the test's own whose race has awkward horse names. Tab completes a
// name quoted as the shell needs, and the line then runs and names that horse.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/korvant_session.h"
#include "store/race_store.h"

namespace korvant::e2e {
namespace {

// Form rows: 1 Thunder Road Lady, 2 O'Brien's Pride, 3 "1234" (digits: offered
// as its row), 4 "-Dash Away" (read as an option: its row), 5 Blue, 6 Blue Moon,
// 7 Gone Lame (scratched).
constexpr const char* kHorses[] = {
    "Thunder Road Lady", "O'Brien's Pride", "1234", "-Dash Away", "Blue", "Blue Moon", "Gone Lame"};

class ShellCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    auto races =
        store::RaceStore::Open(store_, store::RaceStore::Mode::kCreate, std::chrono::seconds(2));
    store::SavedRace race;
    race.card.RaceDate = "06/14/91";
    race.card.TrackName = "Santa Anita Park";
    race.card.RaceNumber = "07";
    race.card.HorseCount = static_cast<float>(std::size(kHorses));
    for (std::size_t row = 1; row <= std::size(kHorses); ++row)
      race.card.HorseNames[row] = kHorses[row - 1];
    race.run.SetScratched(7, true);
    races->Insert(race);
    id_ = std::to_string(race.id);
  }

  // A shell in a wide terminal, korvant on its PATH, HOME in the test's folder.
  TmuxOptions Shell(std::vector<std::string> command) const {
    TmuxOptions options;
    options.command = std::move(command);
    const std::string bin = std::filesystem::path(KORVANT_PATH).parent_path().string();
    options.env = {{"PATH", bin + ":/usr/bin:/bin"},
                   {"HOME", folder_.path().string()},
                   {"PS1", "ready> "},
                   {"INPUTRC", "/dev/null"},
                   {"XDG_DATA_HOME", folder_ / "data"}};
    options.width = 160;
    return options;
  }

  static void Type(TmuxSession& tmux, const std::string& text) { tmux.SendText(text); }

  ScratchFolder folder_;
  std::string store_ = folder_ / "races.sqlite3";
  std::string id_;
};

struct Typed {
  const char* name;
  const char* command;    // finish or odds
  const char* typed;      // after "korvant COMMAND ID "
  const char* completed;  // the line's end after Tab (the blank after it is not seen)
  const char* then;       // typed after the completion, before Enter
  const char* recorded;   // what the command then says of the horse
};

// Each shell: a word begun plainly, with a quote and with a backslash.
const Typed kBashCases[] = {
    {"Blanks", "finish", "Thu", "Thunder\\ Road\\ Lady", "", "1 Thunder Road Lady"},
    {"QuoteInTheName", "finish", "o", "O\\'Brien\\'s\\ Pride", "", "1 O'Brien's Pride"},
    {"BegunWithAQuote", "finish", "'O", "'O'\\''Brien'\\''s Pride'", "", "1 O'Brien's Pride"},
    {"BegunWithABackslash", "finish", "Thunder\\ R", "Thunder\\ Road\\ Lady", "",
     "1 Thunder Road Lady"},
    {"OddsAfterTheHorse", "odds", "Thu", "Thunder\\ Road\\ Lady=", "5/2", "Thunder Road Lady 5/2"},
};

TEST_F(ShellCompletion, BashCompletesHorseNamesThatThenRun) {
  for (const Typed& c : kBashCases) {
    SCOPED_TRACE(c.name);
    TmuxSession tmux(Shell({"bash", "--norc", "--noprofile"}));
    ASSERT_TRUE(tmux.WaitFor("ready>"));
    Type(tmux, "source " + ShellQuote(KORVANT_SOURCE_DIR "/completion/korvant.bash") +
                   " && export KORVANT_STORE=" + ShellQuote(store_) + " && clear\n");
    ASSERT_TRUE(tmux.WaitForGone("source"));
    const std::string line = "korvant " + std::string(c.command) + " " + id_ + " ";
    Type(tmux, line + c.typed + "\t");
    ASSERT_TRUE(tmux.WaitFor(line + c.completed));
    Type(tmux, std::string(c.then) + "\n");
    EXPECT_TRUE(tmux.WaitFor("Race " + id_ + ": " + c.recorded));
  }
}

// Until a whole line of the screen matches `pattern` (blanks around it aside).
::testing::AssertionResult ShowsLine(TmuxSession& tmux, const std::string& pattern) {
  const std::regex line("(^|\n) *" + pattern + " *(\n|$)");
  return tmux.WaitFor([&](const std::string& screen) { return std::regex_search(screen, line); },
                      "a line " + pattern);
}

// Loads the completion system with korvant's completion first on fpath.
void StartZsh(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor("ready>"));
  tmux.SendText("fpath=(" + ShellQuote(KORVANT_SOURCE_DIR "/completion") +
                " $fpath); autoload -Uz compinit; compinit -u -D; clear\n");
  ASSERT_TRUE(tmux.WaitForGone("compinit"));
}

TEST_F(ShellCompletion, ZshCompletesHorseNamesFromTheStoreOnTheLine) {
  const Typed cases[] = {
      {"Blanks", "finish", "Thu", "Thunder\\ Road\\ Lady", "", "1 Thunder Road Lady"},
      {"QuoteInTheName", "finish", "O", "O\\'Brien\\'s\\ Pride", "", "1 O'Brien's Pride"},
      {"OddsAfterTheHorse", "odds", "Thu", "Thunder\\ Road\\ Lady=", "5/2",
       "Thunder Road Lady 5/2"},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession tmux(Shell({"zsh", "-f"}));
    StartZsh(tmux);
    const std::string line =
        "korvant --store " + store_ + " " + std::string(c.command) + " " + id_ + " ";
    tmux.SendText(line + c.typed + "\t");
    ASSERT_TRUE(tmux.WaitFor(line + c.completed));
    tmux.SendText(std::string(c.then) + "\n");
    EXPECT_TRUE(tmux.WaitFor("Race " + id_ + ": " + c.recorded));
  }
}

TEST_F(ShellCompletion, ZshDescribesRacesAndHorsesGivenByRow) {
  TmuxSession tmux(Shell({"zsh", "-f"}));
  StartZsh(tmux);
  tmux.SendText("export KORVANT_STORE=" + store_ + "; clear\n");
  ASSERT_TRUE(tmux.WaitForGone("clear"));
  tmux.SendText("korvant open \t");
  EXPECT_TRUE(ShowsLine(tmux, id_ + " +-- 06/14/91  Santa Anita Park  race 07"));
  EXPECT_TRUE(ShowsLine(tmux, "last +-- the race saved latest"));
  tmux.SendKeys({"C-u"});
  tmux.SendText("clear\n");
  ASSERT_TRUE(tmux.WaitForGone("latest"));
  // The digits and the leading - are offered as their rows, named beside them;
  // the scratched horse is not offered.
  tmux.SendText("korvant finish last \t");
  EXPECT_TRUE(ShowsLine(tmux, "3 +-- 1234"));
  EXPECT_TRUE(ShowsLine(tmux, "4 +-- -Dash Away"));
  EXPECT_TRUE(tmux.WaitFor("Thunder Road Lady  O'Brien's Pride"));
  EXPECT_EQ(tmux.Screen().find("Gone Lame"), std::string::npos) << tmux.Screen();
}

}  // namespace
}  // namespace korvant::e2e
