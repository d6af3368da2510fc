#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_PARKED_POOL_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_PARKED_POOL_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/thread_pool.h"
#include "tests/platform/support/test_runnable.h"
#include "tests/platform/support/threads.h"

namespace travo_test {

// Waits until seen holds (or the hang guard runs out).
inline bool WaitToSee(const std::function<bool()>& seen)
{
  const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  for (;;) {
    if (seen()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::yield();
  }
}

// Waits until the pool has this many parked workers (or the hang guard runs out). A
// worker on its way to park counts itself parked before it leaves the spinning count, and
// the guest holds nothing while anybody spins: so the wait also outlasts that moment. It
// cannot outlast a wake-up that a worker keeps from a waker that came as its last look
// found work: the next park returns at once and the worker spins again. Only a pool whose
// workers have never been woken stays parked for sure, until it is given work.
inline bool WaitForParked(travo::ThreadPool_t& pool, int32_t parked)
{
  return WaitToSee([&] {
    return pool.ParkedWorkers() == parked && pool.ParkedWorkers() + pool.SpinningWorkers() <= pool.RunningWorkers();
  });
}

// Waits until the pool's relief rests: no run has gone on for a few watch periods.
inline bool WaitForReliefToRest(travo::ThreadPool_t& pool)
{
  return WaitToSee([&] { return pool.ReliefRests(); });
}

// Keeps one of the pool's workers in a run until Release. Release before the pool's
// Terminate, which waits for the run.
class BusyWorker_t {
public:
  // Schedules the run; true once a worker is in it.
  bool Start(travo::ThreadPool_t& pool)
  {
    pool.Schedule(run_);
    return started_.Wait();
  }
  void Release() { release_.CountDown(); }

private:
  Latch_t started_{1};
  Latch_t release_{1};
  travo::IntrusivePtr_t<TestRunnable_t> run_ = TestRunnable_t::Make([this] {
    started_.CountDown();
    release_.Wait();
  });
};

}  // namespace travo_test

#endif
