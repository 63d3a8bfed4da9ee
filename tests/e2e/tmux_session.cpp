#include "e2e/tmux_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace korvant::e2e {
namespace {

constexpr std::string_view kSession = "korvant";
// Between two looks at the screen while waiting; not a synchronisation.
constexpr auto kPollInterval = 20ms;

struct Run {
  int status = -1;
  std::string output;
};

// Runs a program without a shell, its standard output and error captured.
Run RunProgram(const std::vector<std::string>& args) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Run run;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) run.output.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(out[0]);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string UniqueSocketName() {
  static std::atomic<int> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return "korvant-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(now % 1000000007);
}

// A program that keeps races never reaches the user's own store: unless the
// test names one, each session has a store of its own, removed with it.
bool GivesStore(const TmuxOptions& options) {
  for (const auto& [name, value] : options.env) {
    if (name == "KORVANT_STORE") return true;
  }
  return false;
}

// The program runs under a small shell that writes its exit status to a
// file when it ends: tmux itself sometimes loses the status of a pane whose
// terminal closed before the process was reaped. The shell outlives the
// keyboard's Ctrl-C and Ctrl-\ (its traps run nothing, so the program keeps
// their default actions) but not the hang-up of the server's end, so no
// status file is written after the session is gone.
std::string PaneCommand(const TmuxOptions& options, const std::string& statusPath,
                        const std::string& storeFolder) {
  std::string command = "exec env TERM=" + ShellQuote(options.term);
  if (!GivesStore(options))
    command += " " + ShellQuote("KORVANT_STORE=" + storeFolder + "/races.sqlite3");
  for (const auto& [name, value] : options.env) command += " " + ShellQuote(name + "=" + value);
  command += " sh -c " +
             ShellQuote(
                 "trap : INT QUIT; \"$@\"; s=$?; "
                 "echo $s > \"$0.part\" && mv \"$0.part\" \"$0\"") +
             " " + ShellQuote(statusPath);
  for (const auto& word : options.command) command += " " + ShellQuote(word);
  return command;
}

// What /proc/PID/stat tells of a process that is there.
struct ProcessStat {
  char state;  // 'Z' and 'X' for one that has ended
  int parent;
};

std::optional<ProcessStat> StatOf(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name in parentheses may hold blanks and parentheses of its own.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(line.substr(close + 1));
  ProcessStat found{};
  if (!(rest >> found.state >> found.parent)) return std::nullopt;
  return found;
}

// Every process's parent, as /proc tells them now: {pid, parent} pairs.
std::vector<std::pair<int, int>> ProcessParents() {
  std::vector<std::pair<int, int>> parents;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return parents;
  while (dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    if (const auto stat = StatOf(entry->d_name)) {
      parents.emplace_back(std::stoi(entry->d_name), stat->parent);
    }
  }
  closedir(proc);
  return parents;
}

// The first process whose parent is `parent`, or -1.
int ChildOf(int parent) {
  for (const auto& [pid, ppid] : ProcessParents()) {
    if (ppid == parent) return pid;
  }
  return -1;
}

// `root` and every process below it.
std::vector<int> ProcessTree(int root) {
  const auto parents = ProcessParents();
  std::vector<int> tree{root};
  for (std::size_t k = 0; k < tree.size(); ++k) {
    for (const auto& [pid, ppid] : parents) {
      if (ppid == tree[k]) tree.push_back(pid);
    }
  }
  return tree;
}

// A process that has ended, reaped or not, is gone.
bool Gone(int pid) {
  const auto stat = StatOf(std::to_string(pid));
  return !stat || stat->state == 'Z' || stat->state == 'X';
}

bool AllGone(const std::vector<int>& pids, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    bool gone = true;
    for (const int pid : pids) gone = gone && Gone(pid);
    if (gone) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

// Waits for the processes to end on the server's hang-up, and kills those
// that outlive it: a shell writing its history or a program closing its
// store must not write into a folder the test is about to remove.
void AwaitEnd(const std::vector<int>& pids) {
  if (AllGone(pids, 10s)) return;
  for (const int pid : pids) {
    if (!Gone(pid)) kill(pid, SIGKILL);
  }
  AllGone(pids, 2s);
}

// The cells a UTF-8 text takes: one per character.
int CellCount(std::string_view text) {
  int cells = 0;
  for (unsigned char byte : text) cells += (byte & 0xc0) != 0x80;
  return cells;
}

std::string TrimLineEnd(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::string ShellQuote(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// remain-on-exit keeps the pane, and its exit status, after the program ends;
// the empty format keeps tmux from writing its own line into the pane then.
constexpr std::string_view kServerOptions[][2] = {
    {"remain-on-exit", "on"},
    {"remain-on-exit-format", ""},
    {"status", "off"},
    {"history-limit", "1000"},
};

TmuxSession::TmuxSession(TmuxOptions options)
    : socket_(UniqueSocketName()),
      statusPath_((std::filesystem::temp_directory_path() / (socket_ + ".status")).string()) {
  if (options.command.empty()) throw std::invalid_argument("TmuxSession needs a command");
  std::vector<std::string> args{"tmux", "-L", socket_, "-f", "/dev/null", "start-server"};
  for (const auto& [name, value] : kServerOptions) {
    args.insert(args.end(), {";", "set-option", "-gq", std::string(name), std::string(value)});
  }
  args.insert(args.end(), {";", "new-session", "-d", "-s", std::string(kSession), "-x",
                           std::to_string(options.width), "-y", std::to_string(options.height),
                           PaneCommand(options, statusPath_, statusPath_ + ".store")});
  const Run run = RunProgram(args);
  if (run.status != 0) throw std::runtime_error("tmux did not start: " + run.output);
  socketPath_ = Display("#{socket_path}");
}

TmuxSession::~TmuxSession() {
  // A dead pane's process id may be another's by now: only a live one counts.
  std::vector<int> running;
  try {
    const std::string pid = Display("#{?pane_dead,,#{pane_pid}}");
    if (!pid.empty()) running = ProcessTree(std::stoi(pid));
  } catch (const std::exception&) {
    // The server is gone already, and what ran in it with it.
  }
  RunProgram({"tmux", "-L", socket_, "kill-server"});
  AwaitEnd(running);
  if (!socketPath_.empty()) unlink(socketPath_.c_str());
  unlink(statusPath_.c_str());
  unlink((statusPath_ + ".part").c_str());
  std::error_code ignored;
  std::filesystem::remove_all(statusPath_ + ".store", ignored);
}

std::string TmuxSession::Tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"tmux", "-L", socket_});
  const Run run = RunProgram(args);
  if (run.status != 0) throw std::runtime_error("tmux " + args[3] + " failed: " + run.output);
  return run.output;
}

void TmuxSession::SendKeys(std::initializer_list<std::string_view> keys) {
  std::vector<std::string> args{"send-keys", "-t", std::string(kSession)};
  for (auto key : keys) args.emplace_back(key);
  Tmux(args);
}

void TmuxSession::SendText(std::string_view text) {
  Tmux({"send-keys", "-t", std::string(kSession), "-l", "--", std::string(text)});
}

void TmuxSession::SendBytes(std::string_view bytes) {
  std::vector<std::string> args{"send-keys", "-t", std::string(kSession), "-H"};
  constexpr char kHex[] = "0123456789abcdef";
  for (unsigned char byte : bytes) args.push_back({kHex[byte >> 4], kHex[byte & 15]});
  Tmux(args);
}

std::string TmuxSession::Screen() {
  return TrimLineEnd(Tmux({"capture-pane", "-p", "-t", std::string(kSession)}));
}

std::string TmuxSession::ScreenWithAttributes() {
  return TrimLineEnd(Tmux({"capture-pane", "-p", "-e", "-t", std::string(kSession)}));
}

std::string TmuxSession::ScreenAndHistory() {
  return TrimLineEnd(Tmux({"capture-pane", "-p", "-S", "-", "-t", std::string(kSession)}));
}

std::string TmuxSession::Row(int row) {
  std::istringstream lines(Screen());
  std::string line;
  for (int i = 1; std::getline(lines, line); ++i) {
    if (i == row) return line;
  }
  return {};
}

std::string TmuxSession::Display(std::string_view format) {
  return TrimLineEnd(
      Tmux({"display-message", "-p", "-t", std::string(kSession), std::string(format)}));
}

bool TmuxSession::CursorVisible() {
  return Display("#{cursor_flag}") == "1";
}

CursorPosition TmuxSession::Cursor() {
  std::istringstream in(Display("#{cursor_x} #{cursor_y}"));
  int x = 0, y = 0;
  in >> x >> y;
  return CursorPosition{y + 1, x + 1};
}

void TmuxSession::Resize(int width, int height) {
  Tmux({"resize-window", "-t", std::string(kSession), "-x", std::to_string(width), "-y",
        std::to_string(height)});
}

int TmuxSession::Pid() {
  // The pane's process is the shell that waits for the program.
  const int shell = std::stoi(Display("#{pane_pid}"));
  int program = -1;
  if (!WaitUntil([&] { return (program = ChildOf(shell)) >= 0; }, [] { return std::string(); })) {
    throw std::runtime_error("the program is not running");
  }
  return program;
}

void TmuxSession::Signal(int signal) {
  if (kill(Pid(), signal) != 0) throw std::runtime_error("cannot signal the pane's process");
}

std::optional<int> TmuxSession::ExitStatus() {
  std::ifstream file(statusPath_);
  int status = 0;
  if (!(file >> status)) return std::nullopt;
  return status;
}

::testing::AssertionResult TmuxSession::WaitUntil(const std::function<bool()>& holds,
                                                  const std::function<std::string()>& describe,
                                                  std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return ::testing::AssertionFailure() << describe();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::WaitFor(
    const std::function<bool(const std::string&)>& matches, std::string_view what,
    std::chrono::milliseconds timeout) {
  std::string screen;
  return WaitUntil([&] { return matches(screen = Screen()); },
                   [&] { return "the screen never showed " + std::string(what) + ":\n" + screen; },
                   timeout);
}

::testing::AssertionResult TmuxSession::WaitFor(std::string_view text,
                                                std::chrono::milliseconds timeout) {
  const std::string wanted(text);
  return WaitFor([&](const std::string& s) { return s.find(wanted) != std::string::npos; },
                 "\"" + wanted + "\"", timeout);
}

::testing::AssertionResult TmuxSession::WaitForGone(std::string_view text,
                                                    std::chrono::milliseconds timeout) {
  const std::string unwanted(text);
  return WaitFor([&](const std::string& s) { return s.find(unwanted) == std::string::npos; },
                 "the end of \"" + unwanted + "\"", timeout);
}

::testing::AssertionResult TmuxSession::WaitForStyled(
    const std::function<bool(const StyledScreen&)>& matches, std::string_view what,
    std::chrono::milliseconds timeout) {
  std::string screen;
  return WaitUntil([&] { return matches(StyledScreen(screen = ScreenWithAttributes())); },
                   [&] { return "the screen never showed " + std::string(what) + ":\n" + screen; },
                   timeout);
}

::testing::AssertionResult TmuxSession::WaitForCells(int row, int col, std::string_view text,
                                                     std::chrono::milliseconds timeout) {
  const std::string wanted(text);
  std::string seen;
  const int length = CellCount(wanted);
  return WaitUntil(
      [&] {
        seen = StyledScreen(ScreenWithAttributes()).Text(row, col, length);
        return seen == wanted;
      },
      [&] {
        return "row " + std::to_string(row) + " from column " + std::to_string(col) +
               " never read \"" + wanted + "\"; the last reading was \"" + seen +
               "\"; the screen:\n" + Screen();
      },
      timeout);
}

::testing::AssertionResult TmuxSession::WaitForCursor(CursorPosition where,
                                                      std::optional<bool> visible,
                                                      std::chrono::milliseconds timeout) {
  CursorPosition at{};
  bool shown = false;
  return WaitUntil(
      [&] {
        at = Cursor();
        shown = CursorVisible();
        return at == where && (!visible || shown == *visible);
      },
      [&] {
        return "the cursor never stood at " + std::to_string(where.row) + ", " +
               std::to_string(where.col) + (visible ? (*visible ? ", shown" : ", hidden") : "") +
               "; it is at " + std::to_string(at.row) + ", " + std::to_string(at.col) +
               (shown ? ", shown" : ", hidden") + "; the screen:\n" + Screen();
      },
      timeout);
}

::testing::AssertionResult TmuxSession::WaitForExit(int status, std::chrono::milliseconds timeout) {
  std::optional<int> ended;
  auto waited =
      WaitUntil([&] { return (ended = ExitStatus()).has_value(); },
                [&] { return "the program did not end; the screen:\n" + Screen(); }, timeout);
  if (!waited || *ended == status) return waited;
  return ::testing::AssertionFailure() << "the program ended with status " << *ended
                                       << " instead of " << status << "; the screen:\n"
                                       << Screen();
}

::testing::AssertionResult TmuxSession::WaitForBell(std::chrono::milliseconds timeout) {
  // A window of a session no client is attached to keeps the bell's flag.
  return WaitUntil([&] { return Display("#{window_bell_flag}") == "1"; },
                   [&] { return "the bell never rang; the screen:\n" + Screen(); }, timeout);
}

}  // namespace korvant::e2e
