#pragma once
// A program run in a pseudo-terminal of its own: every byte it writes is read
// with the time it came, keys are sent as the terminal would send them, and a
// step ends when the program has taken the key, said all it had to say and
// sleeps waiting for the next one.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvant::bench {

using Clock = std::chrono::steady_clock;

struct Output {
  std::string bytes;
  Clock::time_point lastByteAt{};  // when its last byte came
};

struct ExitInfo {
  int status = 0;  // as waitpid reports it
  rusage usage{};
  Output output;  // what came after the last key
};

struct IdleRule {
  // How long the output must stay silent, with the program asleep in a read
  // or poll, before a step counts as done.
  std::chrono::milliseconds quiet{40};
  std::chrono::seconds timeout{15};
};

class PtyProcess {
 public:
  // Starts argv[0] with the given environment ("NAME=value") in a terminal
  // of rows x cols. Throws std::runtime_error when that fails.
  PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows,
             int cols);
  ~PtyProcess();  // kills the program if it still runs
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  pid_t Pid() const { return pid_; }
  Clock::time_point StartedAt() const { return startedAt_; }

  // Sends the bytes of one key; the next WaitIdle waits until they are read.
  void Send(const std::string& bytes);

  // Everything written since the last call, up to the moment the program is
  // idle and, when `ready` is given, what it wrote satisfies it. Throws on
  // timeout or when the program ends.
  Output WaitIdle(const IdleRule& rule,
                  const std::function<bool(const std::string&)>& ready = nullptr);

  // Everything written during the next `duration`, however long it is quiet.
  Output ReadFor(std::chrono::milliseconds duration);

  // Reads until the program ends and reaps it.
  ExitInfo WaitExit(std::chrono::seconds timeout);

 private:
  bool DrainOnce(int waitMs, Output& out);
  bool Idle() const;
  bool Ended();

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // kept open: the input queue shows whether a key was taken
  Clock::time_point startedAt_{};
  std::uint64_t readGoal_ = 0;  // rchar the program reaches once it took the keys
  bool reaped_ = false;
  ExitInfo exit_{};
};

}  // namespace korvant::bench
