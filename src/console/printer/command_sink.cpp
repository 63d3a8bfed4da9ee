// A printer command: the program is started at the first line of a job with a
// pipe as its standard input, and the job's lines are written into the pipe.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/printer/sigpipe_guard.h"
#include "console/printer/sink.h"
#include "console/write_all.h"
#include "system/unique_fd.h"

extern char** environ;

namespace korvant::console {

namespace {

// How a finished command did, as the end of a sentence about it.
SinkFault DescribeExit(int status) {
  if (WIFEXITED(status)) {
    int code = WEXITSTATUS(status);
    if (code == 0) return std::nullopt;
    // 127 is what a program launcher answers when the program is not there.
    if (code == 127) return "could not be run (exit status 127)";
    return "failed (exit status " + std::to_string(code) + ")";
  }
  if (WIFSIGNALED(status)) {
    int signal = WTERMSIG(status);
    return "was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  return "ended in an unknown way";
}

// The command's side of the pipe: stdin from the pipe; stdout and stderr to
// /dev/null, since anything it wrote would land on the full-screen display.
struct SpawnActions {
  posix_spawn_file_actions_t actions;
  explicit SpawnActions(int pipeReadEnd) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeReadEnd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
};

// The command starts with no signal blocked and SIGPIPE at its default, so it
// behaves as it would when started from a shell.
struct SpawnAttributes {
  posix_spawnattr_t attributes;
  SpawnAttributes() {
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeOnly;
    sigemptyset(&none);
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeOnly);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

class CommandSink final : public Sink {
 public:
  explicit CommandSink(std::vector<std::string> words) : words_(std::move(words)) {}
  ~CommandSink() override { Close(); }

  SinkFault Open() override {
    if (words_.empty()) return "is empty";
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return "could not be run " + Reason(errno);
    const system::UniqueFd readEnd(ends[0]);
    system::UniqueFd writeEnd(ends[1]);
    if (int error = Spawn(readEnd.Get()); error != 0) {
      pid_ = -1;
      return "could not be run " + Reason(error);
    }
    pipe_ = std::move(writeEnd);
    return std::nullopt;
  }

  SinkFault Write(std::string_view bytes) override {
    int error = 0;
    {
      SigpipeGuard guard;
      error = WriteAll(pipe_.Get(), bytes);
    }
    if (error == 0) return std::nullopt;
    // The command's exit status says more than the broken pipe when it failed.
    SinkFault ended = Close();
    if (ended) return ended;
    if (error == EPIPE) return "stopped reading before the end of the hard copy";
    return "could not be written to " + Reason(error);
  }

  SinkFault Close() override {
    if (pid_ < 0) return std::nullopt;
    pipe_.Reset();  // the command sees the end of its input
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (waited < 0) return "could not be waited for " + Reason(errno);
    return DescribeExit(status);
  }

 private:
  int Spawn(int pipeReadEnd) {
    std::vector<char*> argv;
    for (auto& word : words_) argv.push_back(word.data());
    argv.push_back(nullptr);
    SpawnActions actions(pipeReadEnd);
    SpawnAttributes attributes;
    return posix_spawnp(&pid_, argv[0], &actions.actions, &attributes.attributes, argv.data(),
                        environ);
  }

  std::vector<std::string> words_;
  pid_t pid_ = -1;
  system::UniqueFd pipe_;
};

}  // namespace

std::unique_ptr<Sink> MakeCommandSink(std::vector<std::string> words) {
  return std::make_unique<CommandSink>(std::move(words));
}

}  // namespace korvant::console
