/*
 * Runs command lines inside a throwaway folder and hands back their status and output.
 * StartFuzzFolder redirects standard input and output and builds the CliFolder, whose constructor
 * points the current folder and environment into it and imports a template store. Reset copies
 * that template back, and Run catches what RunArguments writes. Current folder, environment and
 * descriptors belong to the whole process, so runs must follow one another.
 */
#include "cli_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "cli/command_line.h"
#include "cli/command_runner.h"
#include "cli/exit_status.h"
#include "cli/store_choice.h"
#include "commands/import_command.h"

namespace korvant::fuzz {
namespace {

namespace fs = std::filesystem;

// Three races, one with a result, so that finish, scratch, export and the
// study find something to work on.
constexpr const char* kCard =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,finish,win_payoff,scratched\n"
    "06/14/91,Santa Anita Park,7,Blue Shoe,12,4,6,3,-3,2,5,8,1,12.40,\n"
    "06/14/91,Santa Anita Park,7,Black Magic,8,9,7,6,5,9,8,4,2,,\n"
    "06/14/91,Santa Anita Park,7,Quiet Quaker,6,7,8,9,6,5,7,6,,,y\n"
    "06/15/91,Del Mar,1,Blue Shoe,5,5,5,5,5,5,5,5,,,\n"
    "06/15/91,Del Mar,1,Blue Sky,1,2,3,4,5,6,7,8,,,\n"
    ",,,Nameless,0,0,0,0,0,0,0,0,,,\n";

void Fail(const std::string& what) {
  throw std::runtime_error("korvant cli fuzz: " + what);
}

// Standard output into a file, and std::cerr into a string, until destroyed.
class CapturedOutput {
 public:
  CapturedOutput(const fs::path& file, std::ostream& err) : err_(err) {
    // Text already buffered goes to the old standard output, not into the file.
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved_ < 0 || fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) Fail("cannot keep standard output");
    ::close(fd);
    // Only what goes through std::cerr is caught; bytes written straight to descriptor 2 are not.
    cerr_ = std::cerr.rdbuf(err_.rdbuf());
  }
  ~CapturedOutput() {
    std::cerr.rdbuf(cerr_);
    // Flushed before descriptor 1 is put back, or the command's last buffered text would miss the
    // file.
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

 private:
  std::ostream& err_;
  std::streambuf* cerr_ = nullptr;
  int saved_ = -1;
};

}  // namespace

CliFolder::CliFolder() {
  std::string root = (fs::temp_directory_path() / "korvant-cli-fuzz-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so root holds the real path only after this call.
  if (::mkdtemp(root.data()) == nullptr) Fail("cannot make a temporary folder");
  root_ = root;
  run_ = root_ / "run";
  store_ = run_ / "races.sqlite3";
  // The template and the output file lie beside run_, not in it, so Reset's emptying spares them.
  template_ = root_ / "template.sqlite3";
  stdout_ = root_ / "stdout.txt";
  fs::create_directory(run_);
  fs::current_path(run_);
  ::setenv("HOME", run_.c_str(), 1);
  ::setenv("XDG_DATA_HOME", run_.c_str(), 1);
  ::setenv("KORVANT_STORE", store_.c_str(), 1);
  ::setenv("KORVANT_PRINTER", (run_ / "printer.txt").c_str(), 1);
  const fs::path card = root_ / "card.csv";
  std::ofstream(card) << kCard;
  std::ostringstream out, err;
  if (commands::ImportCards({{card.string()}, false, template_.string()}, out, err) !=
      commands::Outcome::kDone)
    Fail("the store of three races cannot be made: " + err.str());
  Reset();
}

CliFolder::~CliFolder() {
  std::error_code ignored;
  // Steps out of the folder before removing it; the error codes keep both calls from throwing in a
  // destructor.
  fs::current_path(root_.parent_path(), ignored);
  fs::remove_all(root_, ignored);
}

void CliFolder::Reset() {
  for (const auto& entry : fs::directory_iterator(run_)) {
    // An entry without owner rights, such as a filled folder that cannot be listed, would make
    // remove_all throw.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(entry.path());
  }
  // copy_file throws when the target exists, so the old store must be gone by now.
  fs::copy_file(template_, store_);
}

CommandRun CliFolder::Run(const std::vector<std::string>& args) const {
  std::ostringstream err;
  CommandRun run;
  {
    const CapturedOutput captured(stdout_, err);
    run.status = RunArguments(args);
  }
  std::ifstream out(stdout_, std::ios::binary);
  run.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  run.err = err.str();
  return run;
}

CliFolder& StartFuzzFolder(const char* target) {
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(null, STDOUT_FILENO) < 0) {
    std::perror((std::string(target) + ": /dev/null").c_str());
    std::exit(1);
  }
  ::close(null);
  static CliFolder* folder = nullptr;
  folder = new CliFolder();
  std::atexit([] { delete folder; });
  return *folder;
}

int RunArguments(const std::vector<std::string>& args) {
  using Action = cli::Invocation::Action;
  const cli::Invocation in = cli::ParseCommandLine(args);
  switch (in.action) {
    case Action::kHelp:
      // Help without text gives 70 with no words written here, and the command line target counts
      // a silent non-zero status as a broken rule.
      return in.text.empty() ? 70 : 0;
    case Action::kVersion:
      return 0;
    case Action::kError:
      std::cerr << in.error;
      return 2;
    case Action::kRun:
      break;
  }
  // Returns before ChooseStore, so no store is chosen for the race form.
  if (in.command.empty() || in.command == "open") return 0;
  return cli::RunCommand(in, cli::ChooseStore(in.global));
}

}  // namespace korvant::fuzz
