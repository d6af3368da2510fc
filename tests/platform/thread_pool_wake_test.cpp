// Whether work the pool queues while its workers sleep is ever left waiting: on few
// processors the awake limit lets one worker be awake, and every wake-up the pool
// saves must be one that the work does not wait for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "platform/thread_pool.h"
#include "runtime/safe_ref_count.h"
#include "tests/platform/support/parked_pool.h"
#include "tests/platform/support/processors.h"
#include "tests/platform/support/test_runnable.h"
#include "tests/platform/support/threads.h"

using travo::IntrusivePtr_t;
using travo::ThreadPool_t;
using travo_test::Latch_t;
using travo_test::ProcessorLimit_t;
using travo_test::TestRunnable_t;
using travo_test::WaitForParked;

namespace {

// What the tests wait for is done in microseconds, and the waits end the moment it is;
// only a wait that nothing ends by itself reaches this bound. A loaded machine can keep
// a woken worker off its processor for a second and more, so the bound is far beyond
// that, and a test stops at the first wait that reaches it.
constexpr std::chrono::seconds kBound(30);

IntrusivePtr_t<ThreadPool_t> MakePool()
{
  return IntrusivePtr_t<ThreadPool_t>(new travo::SafeRefCount_t<ThreadPool_t>(), true);
}

// Initialises a pool of `workers` that counts `processors` and whose workers keep to
// them; false, with nothing started, when the machine has fewer.
bool InitialiseOn(ThreadPool_t& pool, int32_t processors, uint32_t workers)
{
  ProcessorLimit_t limit(processors);
  if (!limit.Applied()) {
    std::printf("skipped: needs %d processors\n", processors);
    return false;
  }
  EXPECT_EQ(travo::Good, pool.Initialise(workers).Value());
  return true;
}

void SpinFor(std::chrono::microseconds pause)
{
  const auto until = std::chrono::steady_clock::now() + pause;
  while (std::chrono::steady_clock::now() < until) {
  }
}

// The pause between the pair and the one alone: every microsecond up to 200, where the
// pair's workers are still taking it or spinning, then steps of 48 up to 5 ms, where
// they park.
std::chrono::microseconds PauseOfRound(int32_t round)
{
  return std::chrono::microseconds(round <= 200 ? round : 200 + (round - 200) * 48);
}
constexpr int32_t kRounds = 301;

}  // namespace

// From a pool whose workers all sleep, a pair of runnables is scheduled, then after a
// pause one alone: however the one alone meets the worker that took the pair (still in
// the runs, spinning, parking, parked), it runs. Nothing looks at the queue by itself
// later, so work left there waits until the next Schedule, which the test gives only
// after the bound. A wake-up that the one alone should have cost, and that a worker
// about to park was counted on for, leaves it queued with every worker asleep. A wait
// that ran out is counted, then ended by one more Schedule.
TEST(ThreadPoolWakeTest, WorkQueuedAsTheOnlyAwakeWorkerParksIsNeverLeftWaiting)
{
  for (int32_t processors : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << processors << " processors");
    IntrusivePtr_t<ThreadPool_t> pool = MakePool();
    if (!InitialiseOn(*pool, processors, 4)) continue;
    ASSERT_EQ(4, pool->RunningWorkers());
    int32_t stuck = 0;
    for (int32_t round = 0; round < kRounds; ++round) {
      ASSERT_TRUE(WaitForParked(*pool, 4));
      Latch_t ran(3);
      auto count = [&ran] { ran.CountDown(); };
      pool->Schedule(TestRunnable_t::Make(count));
      pool->Schedule(TestRunnable_t::Make(count));
      SpinFor(PauseOfRound(round));
      pool->Schedule(TestRunnable_t::Make(count));
      if (ran.WaitFor(kBound)) continue;
      ++stuck;
      pool->Schedule(TestRunnable_t::Make());
      ASSERT_TRUE(ran.Wait());
      break;
    }
    EXPECT_EQ(0, stuck) << "rounds of " << kRounds << " whose work waited with every worker asleep";
    // The relief may take part, and is not counted: it brings in a worker for work that
    // waits behind a run lasting a watch period, as any run does whose processor the
    // machine gives to others meanwhile. It never ends a wait counted above, where no
    // run goes on.
    pool->Terminate();
  }
}

namespace {

// Whether the run stays by blocking (an application callback that waits) or by
// computing (a long decode), which keeps its processor busy.
enum class Stay_t { kWaits, kComputes };

// A run on a sleeping pool makes two runnables ready, then stays in its run until both
// have run (or the bound runs out): whether they ran meanwhile.
bool FollowUpsRunWhileTheirMakerStays(ThreadPool_t& pool, Stay_t stay)
{
  Latch_t followedUp(2);
  std::atomic<bool> ranMeanwhile{false};
  Latch_t ended(1);
  pool.Schedule(TestRunnable_t::Make([&] {
    pool.Schedule(TestRunnable_t::Make([&followedUp] { followedUp.CountDown(); }));
    pool.Schedule(TestRunnable_t::Make([&followedUp] { followedUp.CountDown(); }));
    if (stay == Stay_t::kWaits) {
      ranMeanwhile = followedUp.WaitFor(kBound);
    } else {
      const auto giveUp = std::chrono::steady_clock::now() + kBound;
      while (followedUp.Remaining() > 0 && std::chrono::steady_clock::now() < giveUp) {
      }
      ranMeanwhile = followedUp.Remaining() == 0;
    }
    ended.CountDown();
  }));
  EXPECT_TRUE(ended.Wait());
  // Done either way before the latch goes out of scope.
  EXPECT_TRUE(followedUp.Wait());
  return ranMeanwhile.load();
}

}  // namespace

// What a run makes ready stays with its worker for when the run returns; a run that
// then stays long must not keep it waiting that long, whether it blocks or computes,
// and however few processors the pool may keep awake. Each round starts from a pool
// that has slept a while, so that no worker still looks or watches from before.
TEST(ThreadPoolWakeTest, WorkALongRunMadeReadyRunsWhileTheRunStays)
{
  const struct {
    const char* name;
    Stay_t stay;
  } kStays[] = {{"waits", Stay_t::kWaits}, {"computes", Stay_t::kComputes}};
  constexpr int32_t kRoundsEach = 3;
  for (int32_t processors : {1, 2, 3}) {
    IntrusivePtr_t<ThreadPool_t> pool = MakePool();
    if (!InitialiseOn(*pool, processors, 3)) continue;
    ASSERT_EQ(3, pool->RunningWorkers());
    for (const auto& stay : kStays) {
      for (int32_t round = 0; round < kRoundsEach; ++round) {
        SCOPED_TRACE(testing::Message() << processors << " processors, the run " << stay.name << ", round " << round);
        ASSERT_TRUE(WaitForParked(*pool, 3));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(WaitForParked(*pool, 3));
        EXPECT_TRUE(FollowUpsRunWhileTheirMakerStays(*pool, stay.stay)) << "the follow-ups waited for the run's end";
      }
    }
    pool->Terminate();
  }
}

// A worker at the end of its spin counts itself parked while it still counts as
// spinning, and a Schedule then wakes nobody: only the worker's last look after it has
// counted itself parked finds that work. Each round schedules at a moment swept across
// the end of the worker's spin (which the test sees begin, when the spinning count
// rises after the worker's run); without the last look some round's work waits with the
// worker asleep, which a bound far beyond any wake-up tells.
TEST(ThreadPoolWakeTest, WorkQueuedAsAWorkerEndsItsSpinIsFoundByItsLastLook)
{
  constexpr int32_t kRoundsEach = 1000;
  for (int32_t processors : {2, 3}) {
    SCOPED_TRACE(testing::Message() << processors << " processors");
    IntrusivePtr_t<ThreadPool_t> pool = MakePool();
    if (!InitialiseOn(*pool, processors, 1)) continue;
    const auto spin = std::chrono::microseconds(pool->SpinMicroseconds());
    int32_t stuck = 0;
    for (int32_t round = 0; round < kRoundsEach; ++round) {
      ASSERT_TRUE(WaitForParked(*pool, 1));
      Latch_t first(1);
      pool->Schedule(TestRunnable_t::Make([&first] { first.CountDown(); }));
      ASSERT_TRUE(first.Wait());
      const auto giveUp = std::chrono::steady_clock::now() + travo_test::kHangGuard;
      while (pool->SpinningWorkers() == 0 && pool->ParkedWorkers() == 0 && std::chrono::steady_clock::now() < giveUp) {
      }
      // From 5 us before the spin's end to 5 us after it, in steps of 10 ns.
      const auto at = std::chrono::steady_clock::now() + spin - std::chrono::microseconds(5) +
                      std::chrono::nanoseconds(10 * round);
      while (std::chrono::steady_clock::now() < at) {
      }
      Latch_t caught(1);
      pool->Schedule(TestRunnable_t::Make([&caught] { caught.CountDown(); }));
      if (caught.WaitFor(kBound)) continue;
      ++stuck;
      pool->Schedule(TestRunnable_t::Make());
      ASSERT_TRUE(caught.Wait());
      break;
    }
    EXPECT_EQ(0, stuck) << "of " << kRoundsEach << " rounds, the work waited with the worker asleep";
    pool->Terminate();
  }
}
