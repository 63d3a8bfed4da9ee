/*
 * Starts a program on a pseudo-terminal, feeds it keys and gathers its output until it has settled
 * or ended. Send notes how far the child's read counter must get, and WaitIdle then alternates
 * between draining the master side and testing that goal together with the child's sleep state and
 * both terminal queues. Call Send before the WaitIdle that belongs to it, and WaitExit once no
 * further step is expected. The object owns both terminal descriptors and the child, which is
 * reaped exactly once.
 */
#include "pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "escape_text.h"
#include "proc_probe.h"

namespace korvant::bench {
namespace {

// Reads errno, so it has to be called directly after the call that failed.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The pointers borrow from the given strings, which must outlive the result. The closing null is
// how execve finds the end.
std::vector<char*> CArray(const std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (const std::string& text : texts) out.push_back(const_cast<char*>(text.c_str()));
  out.push_back(nullptr);
  return out;
}

// In the child: the slave becomes its controlling terminal and its standard
// streams, then the program replaces the child.
[[noreturn]] void ExecInTerminal(int slave, char* const* argv, char* const* envp) {
  // Only a session leader can take a controlling terminal, so setsid has to come before TIOCSCTTY.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
  // A slave numbered 0 to 2 is itself one of the standard streams and must stay open.
  if (slave > 2) close(slave);
  execve(argv[0], argv, envp);
  // Reached only when execve fails. _exit skips the exit handlers and stdio buffers that the child
  // copied from its parent.
  _exit(127);
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Never negative, because poll takes a negative timeout as waiting without limit.
  return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

}  // namespace

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) Fail("openpty");
  // Keeps the master out of programs that are started later by this process.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Built before the clock is read, so that start-up time does not include it, and before the
  // fork, so that the child has only system calls left to make.
  auto cargv = CArray(argv);
  auto cenv = CArray(env);
  startedAt_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    close(master_);
    ExecInTerminal(slave_, cargv.data(), cenv.data());
  }
}

PtyProcess::~PtyProcess() {
  // Once the child is reaped its number may belong to another process, so the flag prevents a
  // signal to a stranger.
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

void PtyProcess::Send(const std::string& bytes) {
  auto before = Probe(pid_);
  if (!before) throw std::runtime_error("the program is gone before a key was sent");
  // Taken before the write, since the program may read the key at once. With 1000 characters read
  // so far and a key of 3 bytes, the goal is 1003.
  readGoal_ = before->rchar + bytes.size();
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    Fail("write to the terminal");
  }
}

// Reads what is there, waiting at most waitMs for it; false when nothing came.
bool PtyProcess::DrainOnce(int waitMs, Output& out) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, waitMs) <= 0 || (fd.revents & POLLIN) == 0) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  out.bytes.append(buffer, static_cast<size_t>(n));
  // Stamped right after the read, so the time excludes the quiet period that WaitIdle spends
  // afterwards.
  out.lastByteAt = Clock::now();
  return true;
}

// Took every key sent, asleep waiting for input, nothing left to read.
bool PtyProcess::Idle() const {
  auto now = Probe(pid_);
  // The counter also grows when the program reads files, so reaching the goal does not prove that
  // the key was taken; the input queue is checked below for that reason.
  if (!now || now->rchar < readGoal_ || !WaitsForInput(*now)) return false;
  int pendingIn = 0;
  int pendingOut = 0;
  ioctl(slave_, FIONREAD, &pendingIn);
  ioctl(master_, FIONREAD, &pendingOut);
  return pendingIn == 0 && pendingOut == 0;
}

Output PtyProcess::WaitIdle(const IdleRule& rule,
                            const std::function<bool(const std::string&)>& ready) {
  Output out;
  const auto deadline = Clock::now() + rule.timeout;
  const int quietMs = static_cast<int>(rule.quiet.count());
  while (MillisecondsLeft(deadline) > 0) {
    // Each chunk of output starts the quiet time afresh. With the default of 40 ms, the tests
    // below run only after 40 ms without a byte.
    if (DrainOnce(quietMs, out)) continue;
    if ((!ready || ready(out.bytes)) && Idle()) return out;
    if (Ended()) throw std::runtime_error("the program ended while a step was expected");
  }
  throw std::runtime_error("the program did not settle within the time allowed; it showed: " +
                           VisibleText(out.bytes));
}

Output PtyProcess::ReadFor(std::chrono::milliseconds duration) {
  Output out;
  const auto deadline = Clock::now() + duration;
  while (MillisecondsLeft(deadline) > 0) DrainOnce(MillisecondsLeft(deadline), out);
  return out;
}

bool PtyProcess::Ended() {
  if (reaped_) return true;
  // wait4 with WNOHANG returns 0 while the child runs. Status and usage are available only at the
  // reaping, so they are stored in exit_ for WaitExit.
  if (wait4(pid_, &exit_.status, WNOHANG, &exit_.usage) != pid_) return false;
  reaped_ = true;
  return true;
}

ExitInfo PtyProcess::WaitExit(std::chrono::seconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!Ended()) {
    if (MillisecondsLeft(deadline) == 0) throw std::runtime_error("the program did not end");
    // Reading while waiting matters: a child that fills the terminal's buffer would block in its
    // write and never end.
    DrainOnce(5, exit_.output);
  }
  // Picks up what the program wrote between the last read and its end.
  while (DrainOnce(0, exit_.output)) {
  }
  return exit_;
}

}  // namespace korvant::bench
