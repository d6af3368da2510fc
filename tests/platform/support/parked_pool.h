#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_PARKED_POOL_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_PARKED_POOL_H

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/thread_pool.h"
#include "tests/platform/support/threads.h"

namespace travo_test {

// Waits until the pool has this many parked workers (or the hang guard runs out). A
// moment's view is enough: a watcher leaves the count for a moment every period, to
// look at the others, and a second look could catch it then.
inline bool WaitForParked(travo::ThreadPool_t& pool, int32_t parked)
{
  const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  for (;;) {
    if (pool.ParkedWorkers() == parked) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::yield();
  }
}

// Waits until the pool has this many parked workers and none watches: a pool idle for
// a few watch periods.
inline bool WaitForParkedWithoutWatcher(travo::ThreadPool_t& pool, int32_t parked)
{
  const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  for (;;) {
    if (pool.Watchers() == 0 && pool.ParkedWorkers() == parked) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::yield();
  }
}

}  // namespace travo_test

#endif
