/*
 * Runs actors with periodic timers on a real thread pool and timer provider, shuts everything down
 * and checks that no actor and no thread remains. A timer tick reaches the actor as an event,
 * passes through its machine to Tick, and arms the timer again. The test waits on a latch until
 * each actor has ticked three times, so the shutdown meets timers that are really in use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/actor.h"
#include "core/actor_start_guard.h"
#include "core/sampling_tick_event.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "core/timer_event_adapter.h"
#include "platform/thread_pool.h"
#include "platform/timer_provider.h"
#include "tests/core/support/fakes.h"
#include "tests/platform/support/threads.h"

using travo::IntrusivePtr_t;
using travo::SamplingTickEvent_t;
using travo::Status_t;
using travo_test::Latch_t;
using travo_test::MakeCounted;

namespace {

std::atomic<int> gLiveTickers{0};

// An actor with a periodic timer that re-arms after each tick, as a subscription does.
class TickingActor_t : public travo::Actor_t {
public:
  class StateMachine_t : public travo::StateMachineBase_t<StateMachine_t> {
  public:
    class Ticking_t : public travo::State_t<StateMachine_t> {
    public:
      explicit Ticking_t(StateMachine_t* machine) : State_t(machine) {}
      Status_t OnSamplingTimer(SamplingTickEvent_t&) override { return Machine()->actor->Tick(); }
    };
    Status_t Initialise() { return EnterInitialState<Ticking_t>("travo_test::TickingActor_t::StateMachine_t::Initialise"); }
    TickingActor_t* actor = nullptr;
  };

  TickingActor_t() { ++gLiveTickers; }
  ~TickingActor_t() override { --gLiveTickers; }

  Status_t Initialise(IntrusivePtr_t<travo::IActorRegistry_t> configuration) override
  {
    travo::ActorStartGuard_t guard(this);
    Status_t status = Actor_t::Initialise(configuration);
    if (status.IsBad()) return status;
    // The back pointer and the state come before the timer starts, so the first tick finds both in
    // place.
    machine_.actor = this;
    status = machine_.Initialise();
    if (status.IsBad()) return status;
    timer_.reset(new travo::SafeRefCount_t<travo::TimerEventAdapter_t<SamplingTickEvent_t>>());
    return timer_->Start(TimerProvider().get(), true, 1, this);
  }
  void SetTickedLatch(Latch_t* ticked) { ticked_ = ticked; }
  Status_t ProcessEvent(travo::EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }
  void Terminate() override
  {
    // The timer is unset if Initialise failed before making it, or if Terminate has already run.
    if (timer_.is_set()) timer_->Stop();
    timer_.reset();
    Stop();
  }

private:
  Status_t Tick()
  {
    // Tests for equality so that each actor counts down exactly once, on its third tick; the
    // fourth and later ones leave the latch alone.
    if (++ticks_ == 3) ticked_->CountDown();
    timer_->SetArmed(true);
    return Status_t();
  }

  StateMachine_t machine_;
  IntrusivePtr_t<travo::TimerEventAdapter_t<SamplingTickEvent_t>> timer_;
  Latch_t* ticked_ = nullptr;
  int ticks_ = 0;
};

// The shutdown of a running server: the pool stops first, then the timers, then
// every actor; afterwards nothing is left, neither an object nor a thread.
TEST(TeardownTest, PoolTimersAndTickingActorsGoWithoutATrace)
{
  constexpr int kActors = 6;
  // Taken before the pool and the timers exist, as the base for both thread checks.
  int32_t threadsBefore = travo_test::CountThreads();
  {
    IntrusivePtr_t<travo::ThreadPool_t> pool = MakeCounted<travo::ThreadPool_t>();
    ASSERT_EQ(travo::Good, pool->Initialise(10).Value());
    IntrusivePtr_t<travo::TimerProvider_t> timers = MakeCounted<travo::TimerProvider_t>();
    ASSERT_EQ(travo::Good, timers->Initialise(1).Value());
    IntrusivePtr_t<travo_test::TestRegistry_t> registry = MakeCounted<travo_test::TestRegistry_t>();
    registry->SetThreadPool(pool);
    registry->SetTimerProvider(timers);

    // Declared before the actors, which keep a plain pointer to it, so that it is destroyed after
    // the vector that holds them.
    Latch_t ticked(kActors);
    std::vector<IntrusivePtr_t<TickingActor_t>> actors;
    for (int i = 0; i < kActors; ++i) {
      actors.push_back(MakeCounted<TickingActor_t>());
      // Must precede Initialise: that call starts the timer, and the third tick uses the pointer
      // without a null check.
      actors[i]->SetTickedLatch(&ticked);
      ASSERT_EQ(travo::Good, actors[i]->Initialise(registry).Value());
    }
    ASSERT_TRUE(ticked.Wait());
    EXPECT_EQ(threadsBefore + 12, travo_test::CountThreads());  // ten workers, the relief, the timer

    EXPECT_EQ(travo::Good, pool->Terminate().Value());
    EXPECT_EQ(travo::Good, timers->Terminate().Value());
    // Called directly from the test thread, as the pool has already been stopped.
    for (auto& actor : actors) actor->Terminate();
    registry->Release();
    // Stopping the pool and the timers a second time must again answer Good.
    EXPECT_EQ(travo::Good, pool->Terminate().Value());
    EXPECT_EQ(travo::Good, timers->Terminate().Value());
    // Drops the test's own references. A count of zero then shows that no timer, queued event or
    // cycle keeps an actor alive.
    actors.clear();
    EXPECT_EQ(0, gLiveTickers.load());
  }
  // Checked outside the block, when the pointers to the pool and the timers are gone, and by
  // waiting for the count rather than reading it once.
  EXPECT_EQ(threadsBefore, travo_test::WaitForThreadCount(threadsBefore));
}

}  // namespace
