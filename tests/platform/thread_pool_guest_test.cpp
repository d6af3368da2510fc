#include "platform/thread_pool_guest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/thread_pool.h"
#include "runtime/safe_ref_count.h"
#include "tests/platform/support/parked_pool.h"
#include "tests/platform/support/test_runnable.h"
#include "tests/platform/support/threads.h"

using travo::IntrusivePtr_t;
using travo::IRunnable_t;
using travo::ThreadPool_t;
using travo::ThreadPoolGuest_t;
using travo_test::Latch_t;
using travo_test::TestRunnable_t;

namespace {

// A pool whose workers have all parked and stay so: whatever is scheduled now for the
// pool costs a wake-up.
IntrusivePtr_t<ThreadPool_t> MakeParkedPool(uint32_t workers)
{
  IntrusivePtr_t<ThreadPool_t> pool(new travo::SafeRefCount_t<ThreadPool_t>(), true);
  EXPECT_EQ(travo::Good, pool->Initialise(workers).Value());
  EXPECT_TRUE(travo_test::WaitForParked(*pool, static_cast<int32_t>(workers)));
  return pool;
}

// A runnable that schedules itself again until it has run `runs` times, noting where.
struct Chain_t {
  Chain_t(IntrusivePtr_t<ThreadPool_t> pool, int runs) : pool(pool), remaining(runs), done(1)
  {
    runnable = TestRunnable_t::Make([this] {
      if (std::this_thread::get_id() == guestThread) ++onGuest;
      if (--remaining == 0) {
        done.CountDown();
        return;
      }
      this->pool->Schedule(IntrusivePtr_t<IRunnable_t>(runnable.get()));
    });
  }
  ~Chain_t() { runnable->SetBody(nullptr); }

  IntrusivePtr_t<ThreadPool_t> pool;
  std::thread::id guestThread = std::this_thread::get_id();
  std::atomic<int> remaining;
  std::atomic<int> onGuest{0};
  Latch_t done;
  IntrusivePtr_t<TestRunnable_t> runnable;
};

// Runnables that each count one latch down, and count the runs on the thread that
// made this: the guest's.
struct GuestRuns_t {
  explicit GuestRuns_t(int runs) : ran(runs) {}
  IntrusivePtr_t<TestRunnable_t> Make()
  {
    return TestRunnable_t::Make([this] {
      if (std::this_thread::get_id() == self) ++onGuest;
      ran.CountDown();
    });
  }

  const std::thread::id self = std::this_thread::get_id();
  std::atomic<int> onGuest{0};
  Latch_t ran;
};

// The first notice is served by the thread that had it, with what its run makes ready,
// and no worker is woken.
TEST(ThreadPoolGuestTest, TheFirstNoticeRunsOnTheGuestWithWhatItMakesReadyWithoutAWakeUp)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(2);
  const uint64_t wakeUps = pool->WakeUps();
  Chain_t chain(pool, 3);
  {
    ThreadPoolGuest_t guest;
    pool->Schedule(chain.runnable);
    EXPECT_EQ(1u, guest.HeldCount());
    EXPECT_EQ(3, chain.remaining.load());
    guest.RunHeld(8);
    EXPECT_EQ(0u, guest.HeldCount());
  }
  EXPECT_EQ(0, chain.remaining.load());
  EXPECT_EQ(3, chain.onGuest.load());
  EXPECT_EQ(wakeUps, pool->WakeUps());
  EXPECT_EQ(1, chain.runnable->RefCount());
  pool->Terminate();
}

// The guest runs no more than its bound, so the network thread gets back to its
// sockets; the rest of the chain goes on on a worker.
TEST(ThreadPoolGuestTest, TheBoundedRunGivesWayToTheWorkers)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(2);
  Chain_t chain(pool, 100);
  {
    ThreadPoolGuest_t guest;
    pool->Schedule(chain.runnable);
    guest.RunHeld(5);
    EXPECT_EQ(0u, guest.HeldCount());
    EXPECT_EQ(5, chain.onGuest.load());
  }
  ASSERT_TRUE(chain.done.Wait());
  EXPECT_EQ(5, chain.onGuest.load());
  pool->Terminate();
}

// One notice from outside is held; a second in the same turn would wait behind the
// first's run, so it goes to the pool, which wakes a worker for it. And a guest that ends
// without running gives the pool what it holds.
TEST(ThreadPoolGuestTest, TheGuestHoldsOneFromOutsideAndGivesThePoolWhatItDoesNotRun)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(2);
  GuestRuns_t runs(2);
  IntrusivePtr_t<TestRunnable_t> first = runs.Make();
  IntrusivePtr_t<TestRunnable_t> second = runs.Make();
  const uint64_t wakeUps = pool->WakeUps();
  {
    ThreadPoolGuest_t guest;
    pool->Schedule(first);
    pool->Schedule(second);
    EXPECT_EQ(1u, guest.HeldCount());
    EXPECT_EQ(wakeUps + 1, pool->WakeUps()) << "the second notice brings in a worker";
  }
  ASSERT_TRUE(runs.ran.Wait());
  EXPECT_EQ(0, runs.onGuest.load());
  pool->Terminate();
  EXPECT_EQ(1, first->RefCount());
}

// Whatever the workers do, the thread that heard of a notice serves it: here the only
// worker is busy, and once the held notice is done the guest takes what waits for that
// worker too, rather than leave it queued behind the worker's run.
TEST(ThreadPoolGuestTest, TheGuestServesItsNoticeAndThenWhatWaitsBehindBusyWorkers)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(1);
  travo_test::BusyWorker_t busy;
  ASSERT_TRUE(busy.Start(*pool));
  GuestRuns_t runs(2);
  IntrusivePtr_t<TestRunnable_t> notice = runs.Make();
  IntrusivePtr_t<TestRunnable_t> queued = runs.Make();
  {
    ThreadPoolGuest_t guest;
    pool->Schedule(notice);
    pool->Schedule(queued);
    EXPECT_EQ(1u, guest.HeldCount());
    EXPECT_EQ(1u, pool->QueuedRunnables());
    guest.RunHeld(8);
    EXPECT_EQ(0u, pool->QueuedRunnables());
  }
  EXPECT_TRUE(runs.ran.Wait());
  EXPECT_EQ(2, runs.onGuest.load());
  busy.Release();
  pool->Terminate();
  EXPECT_EQ(1, notice->RefCount());
  EXPECT_EQ(1, queued->RefCount());
}

// Holding from outside the guest's runs can be stopped: the loop's own work after its
// notices schedules as usual, while what a run makes ready is still kept.
TEST(ThreadPoolGuestTest, AfterStopHoldingOnlyWhatItsRunsMakeReadyIsHeld)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(2);
  GuestRuns_t runs(1);
  IntrusivePtr_t<TestRunnable_t> outside = runs.Make();
  Chain_t chain(pool, 3);
  {
    ThreadPoolGuest_t guest;
    pool->Schedule(chain.runnable);
    guest.StopHolding();
    pool->Schedule(outside);
    EXPECT_EQ(1u, guest.HeldCount());
    // Run on a worker before the guest runs at all: the guest could take it otherwise.
    ASSERT_TRUE(runs.ran.Wait());
    guest.RunHeld(8);
  }
  EXPECT_EQ(0, runs.onGuest.load());
  EXPECT_EQ(3, chain.onGuest.load());
  pool->Terminate();
}

// Another thread takes what a guest holds when its run blocks: whatever was held, from
// outside or from the run, goes to a worker at once, and the guest holds nothing more,
// so that what the blocked run makes ready later goes to the pool too.
TEST(ThreadPoolGuestTest, SurrenderGivesWhatIsHeldToTheWorkersAndHoldsNothingMore)
{
  enum class Held_t { Nothing, FromOutside, FromARun };
  struct Case {
    const char* name;
    Held_t held;
  };
  const Case kCases[] = {
      {"nothing held", Held_t::Nothing},
      {"held from outside", Held_t::FromOutside},
      {"held from a run", Held_t::FromARun},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(2);
    const std::thread::id self = std::this_thread::get_id();
    std::atomic<int> onGuest{0};
    Latch_t heldRan(1);
    Latch_t laterRan(1);
    IntrusivePtr_t<TestRunnable_t> held = TestRunnable_t::Make([&] {
      if (std::this_thread::get_id() == self) ++onGuest;
      heldRan.CountDown();
    });
    IntrusivePtr_t<TestRunnable_t> later = TestRunnable_t::Make([&] {
      if (std::this_thread::get_id() == self) ++onGuest;
      laterRan.CountDown();
    });
    {
      ThreadPoolGuest_t guest;
      // From the other thread, as the pool's relief does, then what comes after.
      auto surrenderThenScheduleLater = [&] {
        std::thread relief([&] { guest.Surrender(); });
        relief.join();
        EXPECT_EQ(0u, guest.HeldCount());
        if (c.held != Held_t::Nothing) {
          EXPECT_TRUE(heldRan.Wait());
        }
        EXPECT_TRUE(travo_test::WaitForParked(*pool, 2));
        pool->Schedule(later);
        EXPECT_EQ(0u, guest.HeldCount());
        EXPECT_TRUE(laterRan.Wait());
      };
      IntrusivePtr_t<TestRunnable_t> run = TestRunnable_t::Make([&] {
        pool->Schedule(held);
        EXPECT_EQ(1u, guest.HeldCount());
        surrenderThenScheduleLater();
      });
      switch (c.held) {
        case Held_t::Nothing:
          surrenderThenScheduleLater();
          break;
        case Held_t::FromOutside:
          pool->Schedule(held);
          ASSERT_EQ(1u, guest.HeldCount());
          surrenderThenScheduleLater();
          break;
        case Held_t::FromARun:
          pool->Schedule(run);
          ASSERT_EQ(1u, guest.HeldCount());
          guest.RunHeld(8);
          break;
      }
      run->SetBody(nullptr);
    }
    EXPECT_EQ(0, onGuest.load());
    pool->Terminate();
    EXPECT_EQ(1, held->RefCount());
    EXPECT_EQ(1, later->RefCount());
  }
}

// Holding locks nothing, so a run may add to what its guest holds just as another thread
// surrenders it. Whichever comes second must give the runnable to the pool: one left
// with the guest would wait for the run, which here waits for it, until the hang guard.
// The run schedules one runnable after another until the surrender is over, and two
// more after it.
TEST(ThreadPoolGuestTest, WhatARunMakesReadyAsItsGuestIsSurrenderedRunsWhileTheRunStays)
{
  constexpr int kRounds = 300;
  for (int round = 0; round < kRounds; ++round) {
    // A new pool each round, whose workers have parked without ever being woken. A worker
    // of a round before may hold a wake-up that came as its last look found work, and
    // would spin for a moment after it seemed parked, taking the run the guest should hold.
    IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(2);
    // Held only while no worker spins to take it (a parking worker counts itself parked
    // a moment before it stops counting as spinning).
    ASSERT_TRUE(travo_test::WaitToSee([&] { return pool->ParkedWorkers() == 2 && pool->SpinningWorkers() == 0; }));
    std::atomic<int> made{0};
    std::atomic<int> ran{0};
    std::atomic<bool> scheduling{false};
    std::atomic<bool> surrendered{false};
    bool allRan = false;
    ThreadPoolGuest_t guest;
    IntrusivePtr_t<TestRunnable_t> run = TestRunnable_t::Make([&] {
      scheduling = true;
      int after = 0;
      while (after < 2) {
        if (surrendered.load()) ++after;
        ++made;
        pool->Schedule(TestRunnable_t::Make([&] { ++ran; }));
      }
      allRan = travo_test::WaitToSee([&] { return ran.load() == made.load(); });
    });
    pool->Schedule(run);
    ASSERT_EQ(1u, guest.HeldCount());
    std::thread relief([&] {
      while (!scheduling.load()) {
      }
      guest.Surrender();
      surrendered = true;
    });
    guest.RunHeld(1);
    relief.join();
    run->SetBody(nullptr);
    ASSERT_TRUE(allRan) << "round " << round << ": " << ran.load() << " of " << made.load() << " ran";
    EXPECT_EQ(0u, guest.HeldCount());
    pool->Terminate();
  }
}

// Once Terminate has returned nothing of the pool runs, not even on a guest, and what
// a guest still held is let go.
TEST(ThreadPoolGuestTest, NothingRunsOnAGuestOnceTerminateHasReturned)
{
  {
    IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(1);
    bool ran = false;
    IntrusivePtr_t<TestRunnable_t> held = TestRunnable_t::Make([&ran] { ran = true; });
    ThreadPoolGuest_t guest;
    pool->Schedule(held);
    ASSERT_EQ(1u, guest.HeldCount());
    pool->Terminate();
    guest.RunHeld(8);
    EXPECT_FALSE(ran);
    EXPECT_EQ(0u, guest.HeldCount());
    EXPECT_EQ(1, held->RefCount());
  }
  // Terminate racing the guest's run: either the run comes first and Terminate waits
  // for it, or it comes after and finds the pool gone.
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(1);
    std::atomic<bool> terminated{false};
    std::atomic<bool> ranAfterTerminate{false};
    Chain_t chain(pool, 4);
    chain.runnable->SetBody([&] {
      if (terminated.load()) ranAfterTerminate = true;
      pool->Schedule(IntrusivePtr_t<IRunnable_t>(chain.runnable.get()));
    });
    ThreadPoolGuest_t guest;
    pool->Schedule(chain.runnable);
    std::thread terminator([&] {
      pool->Terminate();
      terminated = true;
    });
    guest.RunHeld(4);
    terminator.join();
    EXPECT_FALSE(ranAfterTerminate.load());
    EXPECT_EQ(1, chain.runnable->RefCount());
  }
}

// Told of a stuck guest run, as the network loop is.
class StuckListener_t : public travo::IStuckGuestListener_t {
public:
  void GuestRunStuck() override
  {
    ++told;
    toldLatch.CountDown();
  }
  std::atomic<int> told{0};
  Latch_t toldLatch{1};
};

// A guest run that stays (application code that blocks) is found by the pool's relief:
// what the guest held goes to a worker while the run still blocks, the guest's listener
// is told once, and what the run makes ready afterwards goes to the pool too.
TEST(ThreadPoolGuestTest, AGuestRunThatStaysGivesUpWhatItHoldsAndTellsItsListenerOnce)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(2);
  StuckListener_t listener;
  GuestRuns_t runs(2);
  IntrusivePtr_t<TestRunnable_t> before = runs.Make();
  IntrusivePtr_t<TestRunnable_t> after = runs.Make();
  const uint64_t rescues = pool->Rescues();
  IntrusivePtr_t<TestRunnable_t> blocking = TestRunnable_t::Make([&] {
    pool->Schedule(before);
    EXPECT_TRUE(listener.toldLatch.Wait());
    pool->Schedule(after);
    EXPECT_TRUE(runs.ran.Wait()) << "what the blocked run made ready waits for it";
  });
  {
    ThreadPoolGuest_t guest(&listener);
    pool->Schedule(blocking);
    guest.RunHeld(8);
  }
  EXPECT_EQ(1, listener.told.load());
  EXPECT_EQ(0, runs.onGuest.load());
  EXPECT_EQ(rescues + 1, pool->Rescues());
  pool->Terminate();
  blocking->SetBody(nullptr);
}

// Terminate waits for a guest run under way, and sleeps meanwhile rather than spin on
// the processor that the run may need.
TEST(ThreadPoolGuestTest, TerminateSleepsWhileAGuestRunBlocks)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakeParkedPool(1);
  Latch_t inRun(1);
  Latch_t release(1);
  IntrusivePtr_t<TestRunnable_t> blocking = TestRunnable_t::Make([&] {
    inRun.CountDown();
    release.Wait();
  });
  std::atomic<int32_t> terminator{0};
  std::atomic<bool> terminated{false};
  std::thread runner([&] {
    ThreadPoolGuest_t guest;
    pool->Schedule(blocking);
    guest.RunHeld(1);
  });
  ASSERT_TRUE(inRun.Wait());
  std::thread ending([&] {
    terminator = travo_test::ThisThreadId();
    pool->Terminate();
    terminated = true;
  });
  ASSERT_TRUE(travo_test::WaitToSee([&] { return terminator.load() != 0; }));
  EXPECT_TRUE(travo_test::WaitUntilAsleep(terminator.load()));
  EXPECT_LT(travo_test::AwakeLooks(terminator.load(), 50), 25) << "Terminate spins while it waits";
  EXPECT_FALSE(terminated.load());
  release.CountDown();
  ending.join();
  runner.join();
  EXPECT_TRUE(terminated.load());
  blocking->SetBody(nullptr);
}

}  // namespace
