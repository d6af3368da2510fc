#include "platform/timer_provider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/safe_ref_count.h"
#include "tests/platform/support/counting_callback.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/platform/support/threads.h"
#include "tests/support/trace_recorder.h"

using travo::ICallbackTimerElapsed_t;
using travo::IntrusivePtr_t;
using travo::ITimer_t;
using travo::TimerProvider_t;
using travo_test::CountingCallback_t;
using travo_test::Latch_t;

namespace {

IntrusivePtr_t<TimerProvider_t> MakeProvider()
{
  return IntrusivePtr_t<TimerProvider_t>(new travo::SafeRefCount_t<TimerProvider_t>(), true);
}

// A provider whose own thread never reaches a tick during a test: the test walks the
// grid itself, one Walk per tick.
class WalkedProviderTest : public ::testing::Test {
protected:
  static constexpr uint32_t kTick = 100;
  static constexpr uint32_t kHourTick = 3600 * 1000;
  void SetUp() override
  {
    provider_ = MakeProvider();
    ASSERT_EQ(travo::Good, provider_->Initialise(kHourTick).Value());
  }
  void TearDown() override { provider_->Terminate(); }
  // Walks and answers the 1-based numbers of the walks at which the callback ran.
  std::vector<int> WalksThatFire(const IntrusivePtr_t<CountingCallback_t>& callback, int walks,
                                 const std::function<void(int)>& beforeWalk = nullptr)
  {
    std::vector<int> fired;
    for (int walk = 1; walk <= walks; ++walk) {
      if (beforeWalk) beforeWalk(walk);
      int before = callback->Calls();
      provider_->Walk();
      if (callback->Calls() != before) fired.push_back(walk);
    }
    return fired;
  }
  IntrusivePtr_t<TimerProvider_t> provider_;
};

TEST(TimerIntervalTest, IntervalsRoundUpToWholeTicksAtLeastOne)
{
  struct Case {
    uint32_t interval, tick, ticks;
  };
  const Case kCases[] = {
      {0, 20, 1},   {10, 20, 1},   {20, 20, 1},  {21, 20, 2},   {50, 20, 3},
      {0, 100, 1},  {50, 100, 1},  {100, 100, 1}, {101, 100, 2}, {250, 100, 3}, {300, 100, 3},
      {UINT32_MAX, 1, UINT32_MAX}, {UINT32_MAX, 7, UINT32_MAX / 7 + 1}, {UINT32_MAX, UINT32_MAX, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.interval << " ms at " << c.tick << " ms");
    EXPECT_EQ(c.ticks, TimerProvider_t::IntervalToTicks(c.interval, c.tick));
  }
}

TEST(TimerGridTest, WakeUpsStayOnTheGridUnlessFarLate)
{
  const int64_t tick = 100000;  // 100 ms in microseconds
  struct Case {
    const char* what;
    int64_t deadline, now;
    int64_t sleep, nextDeadline;
    bool walk;
  };
  const Case kCases[] = {
      {"on the deadline", 1000000, 1000000, tick, 1100000, true},
      {"early", 1000000, 960000, 40000, 1000000, false},
      {"250 ms late", 1000000, 1250000, 50000, 1300000, true},
      {"a whole tick late", 1000000, 1100000, tick, 1200000, true},
      {"just late", 1000000, 1000001, 99999, 1100000, true},
      {"nearly 10 s late, still the grid", 1000000, 10930000, 70000, 11000000, true},
      {"exactly 10 s late, still the grid", 1000000, 11000000, tick, 11100000, true},
      {"12 s late, a new grid", 1000000, 13000000 + 30000, tick, 13130000, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TimerProvider_t::TickTurn_t turn = TimerProvider_t::PlanTurn(c.deadline, c.now, tick);
    EXPECT_EQ(c.sleep, turn.sleep);
    EXPECT_EQ(c.nextDeadline, turn.deadline);
    EXPECT_EQ(c.walk, turn.walk);
  }
}

TEST_F(WalkedProviderTest, OneShotFiresOnceAndLeavesTheListInThatWalk)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreateOneShotTimer(0, callback, timer).Value());
  EXPECT_EQ(2, callback->RefCount());
  EXPECT_EQ(1u, provider_->TimerCount());
  provider_->Walk();
  EXPECT_EQ(1, callback->Calls());
  EXPECT_EQ(0u, provider_->TimerCount());
  EXPECT_EQ(1, callback->RefCount());
  // Neither brings a fired one-shot timer back.
  provider_->RestartTimer(*timer);
  provider_->ModifyTimer(*timer, 0);
  for (int i = 0; i < 3; ++i) provider_->Walk();
  EXPECT_EQ(1, callback->Calls());
}

TEST_F(WalkedProviderTest, PeriodicTimerFiresEveryPeriod)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(3 * kHourTick, callback, timer).Value());
  EXPECT_EQ((std::vector<int>{3, 6, 9}), WalksThatFire(callback, 9));
}

TEST_F(WalkedProviderTest, BadCallbackResultIsIgnored)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  callback->SetResult(travo::BadInternalError);
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(0, callback, timer).Value());
  EXPECT_EQ((std::vector<int>{1, 2, 3}), WalksThatFire(callback, 3));
}

TEST_F(WalkedProviderTest, RestartCountsTheFullPeriodAgain)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(3 * kHourTick, callback, timer).Value());
  // After two walks one tick is left; the restart makes it three again.
  std::vector<int> fired = WalksThatFire(callback, 8, [&](int walk) {
    if (walk == 3) provider_->RestartTimer(*timer);
  });
  EXPECT_EQ((std::vector<int>{5, 8}), fired);
}

TEST_F(WalkedProviderTest, ModifyTakesTheNewPeriodFromNow)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(5 * kHourTick, callback, timer).Value());
  std::vector<int> fired = WalksThatFire(callback, 6, [&](int walk) {
    if (walk == 2) provider_->ModifyTimer(*timer, 2 * kHourTick);
  });
  EXPECT_EQ((std::vector<int>{3, 5}), fired);
}

TEST_F(WalkedProviderTest, DeletedTimerNeverFiresAndGivesItsCallbackBack)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(0, callback, timer).Value());
  EXPECT_EQ(travo::Good, provider_->DeleteTimer(*timer).Value());
  EXPECT_EQ(1u, provider_->TimerCount());  // removed by the next walk, not at once
  provider_->Walk();
  EXPECT_EQ(0, callback->Calls());
  EXPECT_EQ(0u, provider_->TimerCount());
  EXPECT_EQ(1, callback->RefCount());
  EXPECT_EQ(1, timer->RefCount());  // the handle stays a valid object
}

TEST_F(WalkedProviderTest, TimerDeletedInItsOwnCallbackStops)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(0, callback, timer).Value());
  callback->SetAction([&] { provider_->DeleteTimer(*timer); });
  EXPECT_EQ((std::vector<int>{1}), WalksThatFire(callback, 4));
  EXPECT_EQ(0u, provider_->TimerCount());
  callback->SetAction(nullptr);
}

// A callback that creates a timer must not skip the timers after it in the walk:
// creating moves the list's cursor.
TEST_F(WalkedProviderTest, TimerCreatedInACallbackCountsInThatWalkAndSkipsNobody)
{
  IntrusivePtr_t<CountingCallback_t> creator = CountingCallback_t::Make();
  IntrusivePtr_t<CountingCallback_t> neighbour = CountingCallback_t::Make();
  IntrusivePtr_t<CountingCallback_t> created = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> creatorTimer, neighbourTimer, createdTimer;
  ASSERT_EQ(travo::Good, provider_->CreateOneShotTimer(0, creator, creatorTimer).Value());
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(0, neighbour, neighbourTimer).Value());
  creator->SetAction([&] { provider_->CreateOneShotTimer(0, created, createdTimer); });
  provider_->Walk();
  EXPECT_EQ(1, creator->Calls());
  EXPECT_EQ(1, neighbour->Calls());
  EXPECT_EQ(1, created->Calls());
  EXPECT_EQ(1u, provider_->TimerCount());  // the neighbour; both one-shots are gone
  creator->SetAction(nullptr);
}

TEST_F(WalkedProviderTest, TerminateFromACallbackEndsEveryTimer)
{
  IntrusivePtr_t<CountingCallback_t> first = CountingCallback_t::Make();
  IntrusivePtr_t<CountingCallback_t> second = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> a, b;
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(0, first, a).Value());
  ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(0, second, b).Value());
  first->SetAction([&] { EXPECT_EQ(travo::Good, provider_->Terminate().Value()); });
  provider_->Walk();
  EXPECT_EQ(1, first->Calls());
  EXPECT_EQ(0, second->Calls());
  EXPECT_EQ(0u, provider_->TimerCount());
  EXPECT_EQ(1, second->RefCount());
  first->SetAction(nullptr);
}

// A timer gives its callback back when it leaves the list; giving it back again, from
// an empty holder, changes nothing.
TEST_F(WalkedProviderTest, RemovedTimerHoldsNoCallback)
{
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  ASSERT_EQ(travo::Good, provider_->CreateOneShotTimer(0, callback, timer).Value());
  TimerProvider_t::PlatformTimer_t& platformTimer = static_cast<TimerProvider_t::PlatformTimer_t&>(*timer);
  EXPECT_TRUE(platformTimer.HasCallback());
  provider_->Walk();
  EXPECT_FALSE(platformTimer.HasCallback());
  platformTimer.ReleaseCallback();
  EXPECT_FALSE(platformTimer.HasCallback());
  EXPECT_EQ(1, callback->RefCount());
}

TEST_F(WalkedProviderTest, TerminateReleasesEveryCallbackAndRefusesNewTimers)
{
  std::vector<IntrusivePtr_t<CountingCallback_t>> callbacks;
  std::vector<IntrusivePtr_t<ITimer_t>> timers(3);
  for (int i = 0; i < 3; ++i) {
    callbacks.push_back(CountingCallback_t::Make());
    ASSERT_EQ(travo::Good, provider_->CreatePeriodicTimer(0, callbacks[i], timers[i]).Value());
  }
  EXPECT_EQ(travo::Good, provider_->Terminate().Value());
  EXPECT_EQ(0u, provider_->TimerCount());
  for (auto& timer : timers) EXPECT_FALSE(static_cast<TimerProvider_t::PlatformTimer_t&>(*timer).HasCallback());
  provider_->Walk();
  for (auto& callback : callbacks) {
    EXPECT_EQ(0, callback->Calls());
    EXPECT_EQ(1, callback->RefCount());
  }
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ITimer_t> late;
  EXPECT_EQ(travo::BadInvalidState, provider_->CreateOneShotTimer(0, callbacks[0], late).Value());
  EXPECT_FALSE(late.is_set());
  EXPECT_EQ(travo::Good, provider_->Terminate().Value());
}

TEST_F(WalkedProviderTest, RefusedAllocationsLeaveTheHandleAndTheCallbackAlone)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  for (int32_t allowed : {0, 1}) {  // the timer itself; then the list element
    SCOPED_TRACE(allowed);
    travo_test::RefusingNew_t refusing(allowed);
    EXPECT_EQ(travo::BadOutOfMemory, provider_->CreatePeriodicTimer(0, callback, timer).Value());
    EXPECT_FALSE(timer.is_set());
    EXPECT_EQ(1, callback->RefCount());
  }
  EXPECT_EQ(0u, provider_->TimerCount());
  EXPECT_EQ(2u, recorder.CountReports(travo::BadOutOfMemory));
}

TEST_F(WalkedProviderTest, MissingCallbackIsRefused)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ITimer_t> timer;
  EXPECT_EQ(travo::BadInvalidArgument,
            provider_->CreateOneShotTimer(0, IntrusivePtr_t<ICallbackTimerElapsed_t>(), timer).Value());
  EXPECT_FALSE(timer.is_set());
}

TEST(TimerProviderTest, ZeroTickAndUseBeforeInitialiseAreRefused)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<TimerProvider_t> provider = MakeProvider();
  IntrusivePtr_t<CountingCallback_t> callback = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> timer;
  EXPECT_EQ(travo::BadInvalidState, provider->CreatePeriodicTimer(10, callback, timer).Value());
  EXPECT_EQ(travo::BadInvalidArgument, provider->Initialise(0).Value());
  EXPECT_EQ(travo::Good, provider->Operate().Value());
  EXPECT_EQ(travo::Good, provider->Terminate().Value());
  EXPECT_EQ(1, callback->RefCount());
}

// The provider's own thread walks the grid: a periodic timer deleted in its own
// callback fires once while a later timer goes on firing.
TEST(TimerProviderThreadTest, TimerDeletedInItsOwnCallbackStopsOnTheTimerThread)
{
  IntrusivePtr_t<TimerProvider_t> provider = MakeProvider();
  ASSERT_EQ(travo::Good, provider->Initialise(1).Value());
  IntrusivePtr_t<CountingCallback_t> selfDeleting = CountingCallback_t::Make();
  IntrusivePtr_t<CountingCallback_t> sentinel = CountingCallback_t::Make();
  IntrusivePtr_t<ITimer_t> selfTimer, sentinelTimer;
  Latch_t firedOnce(1);
  Latch_t sentinelFired(5);
  selfDeleting->SetAction([&] {
    provider->DeleteTimer(*selfTimer);
    firedOnce.CountDown();
  });
  sentinel->SetAction([&] { sentinelFired.CountDown(); });
  ASSERT_EQ(travo::Good, provider->CreatePeriodicTimer(1, selfDeleting, selfTimer).Value());
  ASSERT_TRUE(firedOnce.Wait());
  ASSERT_EQ(travo::Good, provider->CreatePeriodicTimer(1, sentinel, sentinelTimer).Value());
  ASSERT_TRUE(sentinelFired.Wait());
  EXPECT_EQ(1, selfDeleting->Calls());
  EXPECT_EQ(travo::Good, provider->Terminate().Value());
  selfDeleting->SetAction(nullptr);
  sentinel->SetAction(nullptr);
}

// Callbacks that create timers run under the provider's lock while other threads
// create and delete timers too: nothing may deadlock.
TEST(TimerProviderThreadTest, CallbackCreatingTimersDoesNotDeadlock)
{
  IntrusivePtr_t<TimerProvider_t> provider = MakeProvider();
  ASSERT_EQ(travo::Good, provider->Initialise(1).Value());
  constexpr int kChain = 20;
  Latch_t chainDone(kChain);
  std::vector<IntrusivePtr_t<ITimer_t>> chainTimers(kChain + 1);
  std::vector<IntrusivePtr_t<CountingCallback_t>> links;
  for (int i = 0; i <= kChain; ++i) links.push_back(CountingCallback_t::Make());
  for (int i = 0; i < kChain; ++i) {
    links[i]->SetAction([&, i] {
      provider->CreateOneShotTimer(1, links[i + 1], chainTimers[i + 1]);
      chainDone.CountDown();
    });
  }
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    IntrusivePtr_t<CountingCallback_t> idle = CountingCallback_t::Make();
    while (!stop.load()) {
      IntrusivePtr_t<ITimer_t> timer;
      provider->CreatePeriodicTimer(1, idle, timer);
      provider->RestartTimer(*timer);
      provider->DeleteTimer(*timer);
    }
  });
  ASSERT_EQ(travo::Good, provider->CreateOneShotTimer(1, links[0], chainTimers[0]).Value());
  EXPECT_TRUE(chainDone.Wait());
  stop = true;
  churn.join();
  EXPECT_EQ(travo::Good, provider->Terminate().Value());
  for (auto& link : links) {
    link->SetAction(nullptr);
    EXPECT_EQ(1, link->RefCount());
  }
}

TEST(TimerProviderThreadTest, TerminateAndDestructionLeaveNoThread)
{
  int32_t before = travo_test::CountThreads();
  {
    IntrusivePtr_t<TimerProvider_t> terminated = MakeProvider();
    ASSERT_EQ(travo::Good, terminated->Initialise(50).Value());
    IntrusivePtr_t<TimerProvider_t> dropped = MakeProvider();
    ASSERT_EQ(travo::Good, dropped->Initialise(50).Value());
    EXPECT_EQ(before + 2, travo_test::CountThreads());
    EXPECT_EQ(travo::Good, terminated->Terminate().Value());
    EXPECT_EQ(travo::Good, terminated->Terminate().Value());
  }
  EXPECT_EQ(before, travo_test::WaitForThreadCount(before));
}

}  // namespace
