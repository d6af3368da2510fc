#include "runtime/scoped_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace {

using travo::Lock_t;
using travo::ScopedLock_t;

// Re-locking on the holding thread must not block, while a second thread waits
// until every hold is given back.
TEST(ScopedLock, ReentrantForTheHolderExclusiveForOthers)
{
  Lock_t lock;
  ASSERT_TRUE(lock.Initialise().IsGood());
  std::atomic<bool> otherHolds{false};
  std::atomic<bool> otherStarted{false};
  std::thread other;
  {
    ScopedLock_t outer(lock);
    other = std::thread([&] {
      otherStarted = true;
      ScopedLock_t guard(lock);
      otherHolds = true;
    });
    while (!otherStarted) std::this_thread::yield();
    {
      ScopedLock_t inner(&lock);  // same thread again
      EXPECT_FALSE(otherHolds);
    }
    EXPECT_FALSE(otherHolds);  // one hold is still ours
  }
  other.join();
  EXPECT_TRUE(otherHolds);
}

int EarlyReturn(Lock_t& lock, bool leave)
{
  ScopedLock_t guard(lock);
  if (leave) return 1;
  return 2;
}

TEST(ScopedLock, EarlyReturnReleases)
{
  Lock_t lock;
  lock.Initialise();
  EXPECT_EQ(EarlyReturn(lock, true), 1);
  std::thread t([&] { ScopedLock_t guard(lock); });
  t.join();
}

}  // namespace
