// The owner of a file descriptor: each descriptor is closed once, by its one
// owner, however it moves.
#include "system/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace korvant::system {
namespace {

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

int OpenNull() {
  return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

TEST(UniqueFd, ClosesOnceWhereverItMoves) {
  int seen = -1;
  {
    UniqueFd first(OpenNull());
    seen = first.Get();
    ASSERT_TRUE(IsOpen(seen));
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), seen);
    UniqueFd third;
    third = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_TRUE(IsOpen(seen));  // moving closed nothing
  }
  EXPECT_FALSE(IsOpen(seen));  // the last owner closed it
}

TEST(UniqueFd, TakingAnotherClosesTheOneHeld) {
  UniqueFd owner(OpenNull());
  const int old = owner.Get();
  UniqueFd other(OpenNull());
  const int next = other.Get();
  owner = std::move(other);
  EXPECT_FALSE(IsOpen(old));
  EXPECT_EQ(owner.Get(), next);
  owner.Reset();
  EXPECT_FALSE(IsOpen(next));
  EXPECT_FALSE(owner);
}

TEST(UniqueFd, ReleaseGivesUpAndCloseSaysHowItWent) {
  UniqueFd owner(OpenNull());
  const int fd = owner.Release();
  EXPECT_FALSE(owner);
  EXPECT_TRUE(IsOpen(fd));
  ::close(fd);

  UniqueFd closing(OpenNull());
  const int held = closing.Get();
  EXPECT_EQ(closing.Close(), 0);
  EXPECT_FALSE(IsOpen(held));
  EXPECT_EQ(closing.Close(), 0);  // nothing held: nothing closed twice
}

}  // namespace
}  // namespace korvant::system
