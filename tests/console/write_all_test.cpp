/*
 * Tests WriteAll on real descriptors: a large transfer through a pipe while a timer keeps
 * interrupting the writer, and descriptors that refuse the bytes, where the result must be the
 * errno of the write.
 */
#include "console/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace korvant::console {
namespace {

// Must be a real handler, though empty: an ignored signal would not interrupt write, and the
// default action would end the process.
extern "C" void IgnoreAlarm(int) {}

// Alarms every millisecond, without SA_RESTART, so that a long write is cut
// short or interrupted again and again while it lasts.
class AlarmStorm {
 public:
  AlarmStorm() {
    struct sigaction action {};
    action.sa_handler = IgnoreAlarm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous_);
    const itimerval every{{0, 1000}, {0, 1000}};
    // Started last, when the handler is already in place for the first alarm.
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~AlarmStorm() {
    const itimerval off{};
    // The timer stops before the old handler returns; an alarm in between could otherwise meet the
    // default action and end the process.
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }
  AlarmStorm(const AlarmStorm&) = delete;
  AlarmStorm& operator=(const AlarmStorm&) = delete;

 private:
  struct sigaction previous_ {};
};

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  // read gives 0 only after every write end of the pipe is closed. An interrupted read is tried
  // again.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  return bytes;
}

TEST(WriteAll, EveryByteArrivesInOrderThroughInterruptedAndShortWrites) {
  // 4 MiB is far more than a pipe normally holds, so the writer has to block while the reader
  // catches up.
  std::string sent(4 << 20, '\0');
  // The pattern repeats every 251 bytes, which does not divide 4096, so a lost or doubled block
  // shifts what follows and shows up.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7 % 251);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // The reader never takes the alarms: they land in the writing thread.
  sigset_t alarm, previous;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  // A new thread inherits the signal mask, so the alarm is blocked before the reader starts and
  // let through again afterwards.
  pthread_sigmask(SIG_BLOCK, &alarm, &previous);
  std::string received;
  std::thread reader([&] { received = ReadAll(ends[0]); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  int result = -1;
  {
    AlarmStorm storm;
    result = WriteAll(ends[1], sent);
  }
  // Without this the reader would wait for more bytes and join would not return.
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(received.size(), sent.size());
  // Compared as a bool so that a failure does not print megabytes.
  EXPECT_TRUE(received == sent);
}

struct FailureCase {
  const char* name;
  int (*open)();  // a descriptor that cannot take the bytes
  int error;
};

int PipeWithoutReader() {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  close(ends[0]);
  return ends[1];
}
int ReadOnly() {
  return open("/dev/null", O_RDONLY);
}
int FullDevice() {
  // Writing to this device fails as if the disk were full.
  return open("/dev/full", O_WRONLY);
}
int Closed() {
  const int fd = open("/dev/null", O_WRONLY);
  close(fd);
  return fd;
}

class WriteAllFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WriteAllFails, WithTheErrnoOfTheFailedWrite) {
  struct sigaction ignore {
  }, previous{};
  // The default action of SIGPIPE would end the process before write could return EPIPE.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  const int fd = GetParam().open();
  EXPECT_EQ(WriteAll(fd, "some bytes"), GetParam().error);
  // Closed has already given its descriptor back, and the number may belong to another file by
  // now.
  if (GetParam().open != Closed) close(fd);
  sigaction(SIGPIPE, &previous, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, WriteAllFails,
                         ::testing::Values(FailureCase{"PipeWithoutReader", PipeWithoutReader,
                                                       EPIPE},
                                           FailureCase{"ReadOnly", ReadOnly, EBADF},
                                           FailureCase{"FullDevice", FullDevice, ENOSPC},
                                           FailureCase{"Closed", Closed, EBADF}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::console
