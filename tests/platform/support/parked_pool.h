#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_PARKED_POOL_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_PARKED_POOL_H

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/thread_pool.h"
#include "tests/platform/support/threads.h"

namespace travo_test {

// Waits until the pool has this many parked workers (or the hang guard runs out).
inline bool WaitForParked(travo::ThreadPool_t& pool, int32_t parked)
{
  auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  while (pool.ParkedWorkers() != parked && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  return pool.ParkedWorkers() == parked;
}

}  // namespace travo_test

#endif
