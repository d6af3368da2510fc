#include "platform/thread_pool.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/safe_ref_count.h"
#include "tests/platform/support/parked_pool.h"
#include "tests/platform/support/processors.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/platform/support/test_runnable.h"
#include "tests/platform/support/threads.h"
#include "tests/support/trace_recorder.h"

using travo::IntrusivePtr_t;
using travo::IRunnable_t;
using travo::Status_t;
using travo::ThreadPool_t;
using travo_test::Latch_t;
using travo_test::TestRunnable_t;
using travo_test::WaitForParked;

namespace {

IntrusivePtr_t<ThreadPool_t> MakePool()
{
  return IntrusivePtr_t<ThreadPool_t>(new travo::SafeRefCount_t<ThreadPool_t>(), true);
}

// Records the order in which runnables ran.
class RunLog_t {
public:
  void Add(int value)
  {
    std::lock_guard<std::mutex> guard(mutex_);
    values_.push_back(value);
  }
  std::vector<int> Values()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return values_;
  }

private:
  std::mutex mutex_;
  std::vector<int> values_;
};

TEST(ThreadPoolTest, InitialiseReturnsWithEveryWorkerRunning)
{
  for (uint32_t count : {1u, 4u, 10u}) {
    SCOPED_TRACE(count);
    IntrusivePtr_t<ThreadPool_t> pool = MakePool();
    ASSERT_EQ(travo::Good, pool->Initialise(count).Value());
    EXPECT_EQ(static_cast<int32_t>(count), pool->RunningWorkers());
    EXPECT_EQ(travo::Good, pool->Terminate().Value());
    EXPECT_EQ(0, pool->RunningWorkers());
  }
}

TEST(ThreadPoolTest, OneWorkerRunsRunnablesInSchedulingOrder)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(1).Value());
  RunLog_t log;
  Latch_t done(3);
  std::vector<IntrusivePtr_t<TestRunnable_t>> runnables;
  for (int i = 0; i < 3; ++i) {
    runnables.push_back(TestRunnable_t::Make([&log, &done, i] {
      log.Add(i);
      done.CountDown();
    }));
  }
  for (auto& runnable : runnables) EXPECT_EQ(travo::Good, pool->Schedule(runnable).Value());
  ASSERT_TRUE(done.Wait());
  EXPECT_EQ((std::vector<int>{0, 1, 2}), log.Values());
  pool->Terminate();
}

// A busy pool must pick up what was queued meanwhile without another Schedule.
TEST(ThreadPoolTest, RunnableQueuedWhileAllWorkersAreBusyRunsWhenOneFinishes)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  Latch_t bothBusy(2);
  Latch_t release(1);
  Latch_t lateRan(1);
  auto blocker = [&] {
    bothBusy.CountDown();
    release.Wait();
  };
  IntrusivePtr_t<TestRunnable_t> first = TestRunnable_t::Make(blocker);
  IntrusivePtr_t<TestRunnable_t> second = TestRunnable_t::Make(blocker);
  IntrusivePtr_t<TestRunnable_t> late = TestRunnable_t::Make([&] { lateRan.CountDown(); });
  pool->Schedule(first);
  pool->Schedule(second);
  ASSERT_TRUE(bothBusy.Wait());
  pool->Schedule(late);
  EXPECT_EQ(1, lateRan.Remaining());
  release.CountDown();
  EXPECT_TRUE(lateRan.Wait());
  pool->Terminate();
}

// Runnables scheduled from several threads at once each run exactly once.
TEST(ThreadPoolTest, ConcurrentSchedulersLoseNothing)
{
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(4).Value());
  std::vector<std::atomic<int>> runs(kThreads * kPerThread);
  for (auto& r : runs) r = 0;
  Latch_t done(kThreads * kPerThread);
  std::vector<IntrusivePtr_t<TestRunnable_t>> runnables;
  for (int i = 0; i < kThreads * kPerThread; ++i) {
    runnables.push_back(TestRunnable_t::Make([&runs, &done, i] {
      runs[i]++;
      done.CountDown();
    }));
  }
  std::vector<std::thread> schedulers;
  for (int t = 0; t < kThreads; ++t) {
    schedulers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) pool->Schedule(runnables[t * kPerThread + i]);
    });
  }
  for (auto& s : schedulers) s.join();
  ASSERT_TRUE(done.Wait());
  for (int i = 0; i < kThreads * kPerThread; ++i) ASSERT_EQ(1, runs[i].load()) << i;
  pool->Terminate();
}

// What a run makes ready runs on the same worker right after it, with nobody woken:
// here the only other worker is busy, so any other outcome would have to wait for it.
TEST(ThreadPoolTest, WhatARunMakesReadyRunsNextOnTheSameWorker)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  travo_test::BusyWorker_t otherBusy;
  ASSERT_TRUE(otherBusy.Start(*pool));

  constexpr int kHops = 1000;
  std::thread::id first;
  std::atomic<int> elsewhere{0};
  Latch_t done(1);
  IntrusivePtr_t<TestRunnable_t> hop = TestRunnable_t::Make();
  TestRunnable_t* raw = hop.get();
  int hops = 0;
  // Two runnables that make each other ready, as two actors passing a request on.
  IntrusivePtr_t<TestRunnable_t> back = TestRunnable_t::Make([&] {
    if (std::this_thread::get_id() != first) ++elsewhere;
    pool->Schedule(IntrusivePtr_t<IRunnable_t>(raw));
  });
  TestRunnable_t* rawBack = back.get();
  hop->SetBody([&] {
    if (hops == 0) first = std::this_thread::get_id();
    if (std::this_thread::get_id() != first) ++elsewhere;
    if (++hops == kHops) {
      done.CountDown();
      return;
    }
    pool->Schedule(IntrusivePtr_t<IRunnable_t>(rawBack));
  });
  uint64_t wakeUpsBefore = pool->WakeUps();
  pool->Schedule(hop);
  ASSERT_TRUE(done.Wait());
  EXPECT_EQ(0, elsewhere.load());
  // The first schedule may wake the idle worker; the hops themselves wake nobody.
  EXPECT_LE(pool->WakeUps() - wakeUpsBefore, 1u);
  otherBusy.Release();
  pool->Terminate();
  hop->SetBody(nullptr);
  back->SetBody(nullptr);
}

// A worker looking for work leaves alone the next step of a busy worker's chain: taking
// it would pull one connection's request across cores. It may take the side work
// queued behind. The other worker is kept looking by work from outside. Only a worker
// that looks stuck in one run (preempted, on a loaded machine) may lose its chain, so a
// few moves are allowed, not one per hop.
TEST(ThreadPoolTest, ALookingWorkerLeavesTheNextStepOfAChainToItsWorker)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  constexpr int kHops = 2000;
  std::atomic<int> hops{0};
  std::atomic<int> moves{0};
  std::thread::id last;
  Latch_t done(1);
  // Each hop makes two ready: a short side step, then the chain's next step, which
  // takes the next slot and the side step behind it.
  IntrusivePtr_t<TestRunnable_t> hop = TestRunnable_t::Make();
  // A fresh side step each time: one runnable is never queued twice at once.
  auto side = [] {
    for (int i = 0; i < 40; ++i) __builtin_ia32_pause();
  };
  TestRunnable_t* rawHop = hop.get();
  IntrusivePtr_t<TestRunnable_t> relay = TestRunnable_t::Make([&] { pool->Schedule(IntrusivePtr_t<IRunnable_t>(rawHop)); });
  TestRunnable_t* rawRelay = relay.get();
  hop->SetBody([&] {
    std::thread::id here = std::this_thread::get_id();
    if (hops.load() > 0 && here != last) ++moves;
    last = here;
    if (++hops == kHops) {
      done.CountDown();
      return;
    }
    pool->Schedule(TestRunnable_t::Make(side));
    pool->Schedule(IntrusivePtr_t<IRunnable_t>(rawRelay));
  });
  std::atomic<int> pings{0};
  IntrusivePtr_t<TestRunnable_t> ping = TestRunnable_t::Make([&pings] { ++pings; });
  pool->Schedule(hop);
  auto giveUp = std::chrono::steady_clock::now() + travo_test::kHangGuard;
  while (done.Remaining() > 0 && std::chrono::steady_clock::now() < giveUp) {
    const int before = pings.load();
    pool->Schedule(ping);
    while (pings.load() == before && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  }
  ASSERT_TRUE(done.Wait());
  EXPECT_LE(moves.load(), kHops / 10);
  pool->Terminate();
  hop->SetBody(nullptr);
  relay->SetBody(nullptr);
}

namespace {

// One worker is awake for every two processors. Below that many, work queued while the
// rest sleep is worth a wake-up, given in the Schedule itself: no parked worker is
// counted on to come by itself. With that many stuck in their runs, the Schedule wakes
// nobody for what comes next, yet it runs: the relief finds every awake worker stuck and
// wakes one beyond the limit for it.
void ExpectNoWakeUpBeyondTheAwakeLimit(int32_t processors, int32_t awakeLimit)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  const int32_t workers = awakeLimit + 2;
  {
    travo_test::ProcessorLimit_t limit(processors);
    if (!limit.Applied()) GTEST_SKIP() << "needs " << processors << " processors";
    ASSERT_EQ(travo::Good, pool->Initialise(workers).Value());  // the workers keep those processors
  }
  ASSERT_TRUE(WaitForParked(*pool, workers));
  Latch_t release(1);
  for (int32_t i = 0; i < awakeLimit; ++i) {
    SCOPED_TRACE(testing::Message() << i << " stuck before");
    ASSERT_TRUE(WaitForParked(*pool, workers - i));
    Latch_t stuck(1);
    const uint64_t before = pool->WakeUps();
    pool->Schedule(TestRunnable_t::Make([&] {
      stuck.CountDown();
      release.Wait();
    }));
    EXPECT_EQ(before + 1, pool->WakeUps());
    ASSERT_TRUE(stuck.Wait());
  }
  ASSERT_TRUE(WaitForParked(*pool, workers - awakeLimit));
  // Every wake-up from here on is the relief's, one per rescue at most.
  const uint64_t wakeUps = pool->WakeUps();
  const uint64_t rescues = pool->Rescues();
  Latch_t ran(1);
  pool->Schedule(TestRunnable_t::Make([&ran] { ran.CountDown(); }));
  EXPECT_TRUE(ran.Wait());
  EXPECT_GT(pool->Rescues(), rescues);
  EXPECT_LE(pool->WakeUps() - wakeUps, pool->Rescues() - rescues) << "the Schedule woke a worker past the limit";
  release.CountDown();
  pool->Terminate();
}

}  // namespace

TEST(ThreadPoolTest, NoMoreWorkersAreWokenThanOneForEveryTwoProcessorsYetQueuedWorkRuns)
{
  const struct {
    int32_t processors;
    int32_t awakeLimit;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.processors << " processors");
    ExpectNoWakeUpBeyondTheAwakeLimit(c.processors, c.awakeLimit);
  }
}

// The relief takes a worker's work only from a run that stayed in it from one look to
// the next, so across a whole park between them: taking from a run that gets on would
// move its chain to another core and wake one more worker for it. Each step below leaves
// the next in its worker's next slot, which only the relief takes from another worker,
// and every kHoldEvery-th step stays in its run until that next step has begun
// elsewhere, so the chain does move and must then be left alone again. A worker
// preempted on a loaded machine is rightly relieved too; so what is counted is whether
// the relief may have parked a whole period inside each run, from reads on the run's
// own thread outside it: the looks made by the end of the run before, and the parks
// ended by the start of the run after.
TEST(ThreadPoolTest, TheReliefTakesOnlyFromARunThatStayedAWholePeriod)
{
  constexpr int kSteps = 3000;
  constexpr int kHoldEvery = 150;
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(3).Value());
  ASSERT_TRUE(WaitForParked(*pool, 3));
  struct Step_t {
    std::thread::id thread;
    uint64_t wakeUpsAtStart = 0;
    uint64_t looksAtEnd = 0;
    std::atomic<bool> begun{false};
  };
  std::vector<Step_t> steps(kSteps);
  Latch_t done(1);
  std::function<IntrusivePtr_t<TestRunnable_t>(int)> makeStep;
  makeStep = [&](int index) {
    return TestRunnable_t::Make([&, index] {
      Step_t& step = steps[index];
      step.thread = std::this_thread::get_id();
      step.wakeUpsAtStart = pool->ReliefWakeUps();
      step.begun = true;
      if (index + 1 == kSteps) {
        done.CountDown();
      } else {
        pool->Schedule(makeStep(index + 1));
        if ((index + 1) % kHoldEvery == 0) {
          EXPECT_TRUE(travo_test::WaitToSee([&] { return steps[index + 1].begun.load(); }));
        } else {
          for (int i = 0; i < 1000; ++i) __builtin_ia32_pause();
        }
      }
      step.looksAtEnd = pool->ReliefLooks();
    });
  };
  const uint64_t looksBefore = pool->ReliefLooks();
  const uint64_t relievedBefore = pool->RunsRelieved();
  pool->Schedule(makeStep(0));
  ASSERT_TRUE(done.Wait());
  pool->Terminate();
  const uint64_t relieved = pool->RunsRelieved() - relievedBefore;
  const uint64_t wakeUpsAfter = pool->ReliefWakeUps();

  // A thread runs the steps it takes in their order. A thread's first run is bounded by
  // the start, its last by the end.
  std::vector<uint64_t> looksBeforeRun(kSteps, looksBefore);
  std::vector<uint64_t> wakeUpsAfterRun(kSteps, wakeUpsAfter);
  std::map<std::thread::id, int> lastOn;
  for (int i = 0; i < kSteps; ++i) {
    auto last = lastOn.find(steps[i].thread);
    if (last != lastOn.end()) {
      looksBeforeRun[i] = steps[last->second].looksAtEnd;
      wakeUpsAfterRun[last->second] = steps[i].wakeUpsAtStart;
    }
    lastOn[steps[i].thread] = i;
  }
  int mayHaveStayed = 0;
  int moves = 0;
  for (int i = 0; i + 1 < kSteps; ++i) {  // the last step holds nothing
    if (wakeUpsAfterRun[i] > looksBeforeRun[i]) ++mayHaveStayed;
    if (steps[i + 1].thread != steps[i].thread) ++moves;
  }
  const int holds = (kSteps - 1) / kHoldEvery;
  EXPECT_GE(moves, holds);
  EXPECT_GE(relieved, static_cast<uint64_t>(moves));
  EXPECT_LE(relieved, static_cast<uint64_t>(mayHaveStayed)) << "of " << kSteps << " runs";
}

// A relief woken from its rest by a run that holds work behind it must not take that
// run for one that stayed: marking the runs afresh and looking at once saw it twice in
// one run, moved its work to another core and woke a worker for it. Rounds whose run may
// have stayed a whole period (preempted on a loaded machine) prove nothing and are left.
TEST(ThreadPoolTest, TheReliefWokenFromItsRestLeavesTheRunThatWokeIt)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(travo_test::WaitForReliefToRest(*pool));
    const uint64_t looks = pool->ReliefLooks();
    const uint64_t relieved = pool->RunsRelieved();
    std::atomic<uint64_t> wakeUpsAfterRun{0};
    Latch_t done(1);
    // The follow-up starts after the run ended, or after the relief took it.
    pool->Schedule(TestRunnable_t::Make([&] {
      pool->Schedule(TestRunnable_t::Make([&] {
        wakeUpsAfterRun = pool->ReliefWakeUps();
        done.CountDown();
      }));
      for (int i = 0; i < 2000; ++i) __builtin_ia32_pause();
    }));
    ASSERT_TRUE(done.Wait());
    if (wakeUpsAfterRun.load() > looks) continue;
    EXPECT_EQ(relieved, pool->RunsRelieved());
  }
  pool->Terminate();
}

// Two runnables that keep making each other ready must not hold back what their
// worker queued behind them.
TEST(ThreadPoolTest, RunnablesPassingWorkOnDoNotStarveTheRestOfTheirWorker)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(1).Value());
  constexpr int kHops = 2000;
  std::atomic<int> hops{0};
  std::atomic<int> waitingRanAtHop{-1};
  Latch_t done(2);
  IntrusivePtr_t<TestRunnable_t> waiting = TestRunnable_t::Make([&] {
    waitingRanAtHop = hops.load();
    done.CountDown();
  });
  IntrusivePtr_t<TestRunnable_t> ping = TestRunnable_t::Make();
  IntrusivePtr_t<TestRunnable_t> pong = TestRunnable_t::Make();
  TestRunnable_t* rawPing = ping.get();
  TestRunnable_t* rawPong = pong.get();
  auto passOn = [&](TestRunnable_t* to) {
    if (++hops == kHops) {
      done.CountDown();
      return;
    }
    pool->Schedule(IntrusivePtr_t<IRunnable_t>(to));
  };
  ping->SetBody([&] { passOn(rawPong); });
  pong->SetBody([&] { passOn(rawPing); });
  // Made ready by one run: the ping-pong takes the next slot, the other waits behind.
  IntrusivePtr_t<TestRunnable_t> start = TestRunnable_t::Make([&] {
    pool->Schedule(waiting);
    pool->Schedule(IntrusivePtr_t<IRunnable_t>(rawPing));
  });
  pool->Schedule(start);
  ASSERT_TRUE(done.Wait());
  EXPECT_GE(waitingRanAtHop.load(), 0);
  EXPECT_LT(waitingRanAtHop.load(), kHops / 2);
  pool->Terminate();
  ping->SetBody(nullptr);
  pong->SetBody(nullptr);
  start->SetBody(nullptr);
}

// A run that blocks after making another ready (an application callback that waits)
// must not hold that one back: the relief gives it to another worker.
TEST(ThreadPoolTest, WhatABlockedRunMadeReadyIsTakenOverByAnotherWorker)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  Latch_t otherBusy(1);
  Latch_t releaseOther(1);
  Latch_t madeReady(1);
  Latch_t followerRan(1);
  IntrusivePtr_t<TestRunnable_t> other = TestRunnable_t::Make([&] {
    otherBusy.CountDown();
    releaseOther.Wait();
  });
  IntrusivePtr_t<TestRunnable_t> follower = TestRunnable_t::Make([&] { followerRan.CountDown(); });
  IntrusivePtr_t<TestRunnable_t> blocking = TestRunnable_t::Make([&] {
    pool->Schedule(follower);
    madeReady.CountDown();
    followerRan.Wait();
  });
  pool->Schedule(other);
  ASSERT_TRUE(otherBusy.Wait());
  pool->Schedule(blocking);
  ASSERT_TRUE(madeReady.Wait());
  releaseOther.CountDown();
  EXPECT_TRUE(followerRan.Wait());
  pool->Terminate();
  blocking->SetBody(nullptr);
}

TEST(ThreadPoolTest, WithoutWorkersScheduledRunnablesWaitAndTerminateReleasesThem)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(0).Value());
  EXPECT_EQ(0, pool->RunningWorkers());
  bool ran = false;
  IntrusivePtr_t<TestRunnable_t> runnable = TestRunnable_t::Make([&ran] { ran = true; });
  pool->Schedule(runnable);
  EXPECT_EQ(2, runnable->RefCount());  // ours and the queue's
  EXPECT_EQ(1u, pool->QueuedRunnables());
  EXPECT_EQ(travo::Good, pool->Terminate().Value());
  EXPECT_EQ(1, runnable->RefCount());
  EXPECT_EQ(0u, pool->QueuedRunnables());
  EXPECT_FALSE(ran);
}

TEST(ThreadPoolTest, ScheduleOutsideInitialiseAndTerminateDropsTheRunnable)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  bool ran = false;
  IntrusivePtr_t<TestRunnable_t> runnable = TestRunnable_t::Make([&ran] { ran = true; });
  EXPECT_EQ(travo::Good, pool->Schedule(runnable).Value());  // before Initialise
  EXPECT_EQ(1, runnable->RefCount());
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  EXPECT_EQ(travo::Good, pool->Terminate().Value());
  EXPECT_EQ(travo::Good, pool->Schedule(runnable).Value());  // after Terminate
  EXPECT_EQ(1, runnable->RefCount());
  EXPECT_EQ(0u, pool->QueuedRunnables());
  EXPECT_FALSE(ran);
}

TEST(ThreadPoolTest, TerminateTwiceAndBeforeInitialiseAnswerGood)
{
  IntrusivePtr_t<ThreadPool_t> never = MakePool();
  EXPECT_EQ(travo::Good, never->Terminate().Value());
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(200).Value());
  EXPECT_EQ(travo::Good, pool->Terminate().Value());
  EXPECT_EQ(travo::Good, pool->Terminate().Value());
}

// A pool released without Terminate must not leave its workers (and its relief) running
// behind.
TEST(ThreadPoolTest, DestroyingARunningPoolJoinsItsWorkers)
{
  int32_t before = travo_test::CountThreads();
  {
    IntrusivePtr_t<ThreadPool_t> pool = MakePool();
    ASSERT_EQ(travo::Good, pool->Initialise(5).Value());
    EXPECT_EQ(before + 6, travo_test::CountThreads());
  }
  EXPECT_EQ(before, travo_test::WaitForThreadCount(before));
}

// Stopping must not wait for a queue that keeps refilling itself.
TEST(ThreadPoolTest, TerminateDoesNotDrainARunnableThatReschedulesItself)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(1).Value());
  Latch_t running(1);
  IntrusivePtr_t<TestRunnable_t> forever = TestRunnable_t::Make();
  TestRunnable_t* raw = forever.get();
  forever->SetBody([&pool, &running, raw] {
    running.CountDown();
    pool->Schedule(IntrusivePtr_t<IRunnable_t>(raw));
  });
  pool->Schedule(forever);
  ASSERT_TRUE(running.Wait());
  EXPECT_EQ(travo::Good, pool->Terminate().Value());
  EXPECT_EQ(0, pool->RunningWorkers());
  EXPECT_EQ(1, forever->RefCount());
  forever->SetBody(nullptr);
}

// The relief looks every period only while runs go on: once the pool is idle it rests
// without a time-out, and nothing wakes it until a run holds work behind it again. A
// relief that never rests would wake about a thousand times a second here.
TEST(ThreadPoolTest, TheReliefOfAnIdlePoolRests)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Work that holds more work behind its run, which wakes a resting relief.
    Latch_t done(1);
    pool->Schedule(TestRunnable_t::Make([&] {
      pool->Schedule(TestRunnable_t::Make([&done] { done.CountDown(); }));
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }));
    ASSERT_TRUE(done.Wait());
    ASSERT_TRUE(travo_test::WaitForReliefToRest(*pool));
    const uint64_t wakeUps = pool->ReliefWakeUps();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(wakeUps, pool->ReliefWakeUps());
    EXPECT_TRUE(pool->ReliefRests());
  }
  pool->Terminate();
}

// An idle pool sleeps: every worker parks and the relief rests, and none of their threads
// stays awake. Spinning is bounded by a wake-up's cost, never open-ended.
TEST(ThreadPoolTest, AnIdlePoolSleeps)
{
  std::vector<int32_t> threads;
  std::mutex mutex;
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(3).Value());
  Latch_t noted(3);
  Latch_t release(1);
  for (int i = 0; i < 3; ++i) {
    pool->Schedule(TestRunnable_t::Make([&] {
      {
        std::lock_guard<std::mutex> guard(mutex);
        threads.push_back(travo_test::ThisThreadId());
      }
      noted.CountDown();
      release.Wait();
    }));
  }
  ASSERT_TRUE(noted.Wait());
  release.CountDown();
  ASSERT_TRUE(WaitForParked(*pool, 3));
  ASSERT_TRUE(travo_test::WaitForReliefToRest(*pool));
  for (int32_t tid : threads) {
    SCOPED_TRACE(tid);
    EXPECT_LT(travo_test::AwakeLooks(tid, 50), 25);
  }
  pool->Terminate();
}

TEST(ThreadPoolTest, OperateIsNothingToDo)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  EXPECT_EQ(travo::BadNothingToDo, pool->Operate().Value());
  EXPECT_EQ(1u, recorder.CountReports(travo::BadNothingToDo));
}

TEST(ThreadPoolTest, RefusedRunQueueStartsNoWorker)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  int32_t before = travo_test::CountThreads();
  {
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(travo::BadOutOfMemory, pool->Initialise(200).Value());
  }
  EXPECT_EQ(1u, recorder.CountReports(travo::BadOutOfMemory));
  EXPECT_EQ(0, pool->RunningWorkers());
  EXPECT_EQ(before, travo_test::CountThreads());
  // A failed start leaves the pool usable for another attempt.
  EXPECT_EQ(travo::Good, pool->Initialise(1).Value());
  pool->Terminate();
}

TEST(ThreadPoolTest, SecondInitialiseIsRefused)
{
  IntrusivePtr_t<ThreadPool_t> pool = MakePool();
  ASSERT_EQ(travo::Good, pool->Initialise(1).Value());
  EXPECT_EQ(travo::BadInvalidState, pool->Initialise(1).Value());
  EXPECT_EQ(1, pool->RunningWorkers());
  pool->Terminate();
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizer = true;
#else
constexpr bool kSanitizer = false;
#endif

// Leaves room for a few thread stacks beyond what the process maps already, then asks
// for far more workers: exits 0 when the pool answered a bad status with no worker left.
[[noreturn]] void StartPoolWithTooLittleAddressSpace()
{
  long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) std::_Exit(3);
  std::fclose(statm);
  rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (48u << 20);
  rlimit space{limit, limit};
  if (setrlimit(RLIMIT_AS, &space) != 0) std::_Exit(4);
  ThreadPool_t* pool = new travo::SafeRefCount_t<ThreadPool_t>();
  pool->AddRef();
  Status_t status = pool->Initialise(200);
  std::_Exit(status.IsBad() && pool->RunningWorkers() == 0 ? 0 : 1);
}

// The system refuses a worker part way: the pool answers a bad status instead of
// ending the process, and no worker is left running.
TEST(ThreadPoolDeathTest, WorkerTheSystemRefusesIsABadStatus)
{
  if (kSanitizer) GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
  EXPECT_EXIT(StartPoolWithTooLittleAddressSpace(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
