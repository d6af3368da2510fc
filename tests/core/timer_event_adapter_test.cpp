/*
 * Checks how a timer adapter turns the expiries of a provider's timer into events posted to an
 * active object. The fixture supplies a provider and a counting target; a test starts an adapter
 * with both, steps the provider by hand and reads the target's counts. Events are handled inside
 * Post, so a count is current as soon as a walk returns. Each test stops its adapter before it
 * ends, and TearDown then expects the fixture to hold the only reference to the target.
 */
#include "core/timer_event_adapter.h"

#include <gtest/gtest.h>

#include "core/actor_event.h"
#include "core/connection_timeout_event.h"
#include "core/publish_tick_event.h"
#include "platform/timer_provider.h"
#include "tests/core/support/fakes.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"

using travo::ConnectionTimeoutEvent_t;
using travo::IntrusivePtr_t;
using travo::PublishTickEvent_t;
using travo::Status_t;
using travo::TimerEventAdapter_t;
using travo::TimerProvider_t;
using travo_test::MakeCounted;

namespace {

// Counts the events posted to it, by the handler they reach.
class PostCounter_t : public travo::IActiveObject_t {
  // The adapter's event type decides which of the two handlers Dispatch reaches, so separate
  // counts also show that the right kind of event was made.
  class Counter_t : public travo::ActorEventHandler_t {
  public:
    Status_t OnTimeout(ConnectionTimeoutEvent_t&) override
    {
      ++timeouts;
      return Status_t();
    }
    Status_t OnPublishingTimer(PublishTickEvent_t&) override
    {
      ++publishTicks;
      return Status_t();
    }
    int timeouts = 0;
    int publishTicks = 0;
  };

public:
  void Run() override {}
  void SetNext(const IntrusivePtr_t<travo::IRunnable_t>& next) override { link_ = next; }
  IntrusivePtr_t<travo::IRunnable_t>& NextLink() override { return link_; }
  // The sender is ignored, so both forms of Post count alike.
  void Post(travo::IActiveObject_t*, travo::ScopedPtr_t<travo::ActorEvent_t>& event) override { Post(event); }
  // Takes the event over: it is handled on the spot and released, which leaves the caller's
  // pointer empty.
  void Post(travo::ScopedPtr_t<travo::ActorEvent_t>& event) override
  {
    event->Dispatch(counter_);
    event.reset();
  }
  void Terminate() override {}
  int Timeouts() const { return counter_.timeouts; }
  int PublishTicks() const { return counter_.publishTicks; }

private:
  IntrusivePtr_t<travo::IRunnable_t> link_;
  Counter_t counter_;
};

// The provider's own thread never reaches a tick here: the test walks the grid.
class TimerEventAdapterTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    provider_ = MakeCounted<TimerProvider_t>();
    // This is also the length of one walk: a timeout of 2 * 3600 * 1000 takes two walks to expire.
    ASSERT_EQ(travo::Good, provider_->Initialise(3600 * 1000).Value());
    target_ = MakeCounted<PostCounter_t>();
  }
  void TearDown() override
  {
    provider_->Terminate();
    // A higher count would mean that something started in the test still holds the target.
    EXPECT_EQ(1, target_->RefCount());
  }
  void Walk(int walks)
  {
    for (int i = 0; i < walks; ++i) provider_->Walk();
  }
  IntrusivePtr_t<TimerProvider_t> provider_;
  IntrusivePtr_t<PostCounter_t> target_;
};

// An expiry posts only while the adapter is armed, and posting disarms it. Five walks after Start
// give one tick, arming again gives the second, and arming that is withdrawn before the next walk
// gives none.
TEST_F(TimerEventAdapterTest, PeriodicAdapterPostsOncePerArming)
{
  auto adapter = MakeCounted<TimerEventAdapter_t<PublishTickEvent_t>>();
  ASSERT_EQ(travo::Good, adapter->Start(provider_.get(), true, 0, target_.get()).Value());
  Walk(5);
  EXPECT_EQ(1, target_->PublishTicks());
  adapter->SetArmed(true);
  Walk(1);
  EXPECT_EQ(2, target_->PublishTicks());
  adapter->SetArmed(true);
  adapter->SetArmed(false);
  Walk(3);
  EXPECT_EQ(2, target_->PublishTicks());
  adapter->Stop();
}

TEST_F(TimerEventAdapterTest, OneShotPostsOnceAndARestartAfterThatPostsNothing)
{
  auto adapter = MakeCounted<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>();
  ASSERT_EQ(travo::Good, adapter->Start(provider_.get(), false, 0, target_.get()).Value());
  Walk(1);
  EXPECT_EQ(1, target_->Timeouts());
  adapter->Restart();
  Walk(3);
  EXPECT_EQ(1, target_->Timeouts());
  adapter->Stop();
}

// Restart counts the whole timeout again from the present tick. Without it the second walk would
// be the expiry; with it the count is still 0 there and the third walk posts.
TEST_F(TimerEventAdapterTest, RestartPostponesTheExpiry)
{
  auto adapter = MakeCounted<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>();
  ASSERT_EQ(travo::Good, adapter->Start(provider_.get(), false, 2 * 3600 * 1000, target_.get()).Value());
  Walk(1);
  adapter->Restart();  // one tick was left; two again
  Walk(1);
  EXPECT_EQ(0, target_->Timeouts());
  Walk(1);
  EXPECT_EQ(1, target_->Timeouts());
  adapter->Stop();
}

TEST_F(TimerEventAdapterTest, SecondStartIsRefusedAndMakesNoSecondTimer)
{
  auto adapter = MakeCounted<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>();
  ASSERT_EQ(travo::Good, adapter->Start(provider_.get(), true, 0, target_.get()).Value());
  EXPECT_EQ(travo::BadInvalidState, adapter->Start(provider_.get(), true, 0, target_.get()).Value());
  EXPECT_EQ(1u, provider_->TimerCount());
  adapter->Stop();
}

TEST_F(TimerEventAdapterTest, AdapterWithoutATargetPostsNothing)
{
  auto adapter = MakeCounted<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>();
  ASSERT_EQ(travo::Good, adapter->Start(provider_.get(), true, 0, nullptr).Value());
  // Called directly because the fixture's Walk hands no status back.
  EXPECT_EQ(travo::Good, adapter->TimerElapsed().Value());
  Walk(2);
  EXPECT_EQ(0, target_->Timeouts());
  adapter->Stop();
}

// A failed allocation must not use up the arming: the walk at the end posts although nothing calls
// SetArmed in between.
TEST_F(TimerEventAdapterTest, RefusedEventLeavesTheAdapterArmedForTheNextExpiry)
{
  travo_test::TraceRecorder_t recorder;
  auto adapter = MakeCounted<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>();
  ASSERT_EQ(travo::Good, adapter->Start(provider_.get(), true, 0, target_.get()).Value());
  {
    // Refusal is confined to this block, so the later walk can allocate its event.
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(travo::BadOutOfMemory, adapter->TimerElapsed().Value());
  }
  EXPECT_EQ(1u, recorder.CountReports(travo::BadOutOfMemory));
  EXPECT_EQ(0, target_->Timeouts());
  Walk(1);
  EXPECT_EQ(1, target_->Timeouts());
  adapter->Stop();
}

// Stop ends both holds: the provider's on the adapter and the adapter's on the target.
TEST_F(TimerEventAdapterTest, StopEndsTheTimerAndLetsTheTargetGo)
{
  auto adapter = MakeCounted<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>();
  ASSERT_EQ(travo::Good, adapter->Start(provider_.get(), true, 0, target_.get()).Value());
  // Each count is the test's or fixture's own pointer plus one hold taken by Start.
  EXPECT_EQ(2, target_->RefCount());
  EXPECT_EQ(2, adapter->RefCount());
  adapter->Stop();
  EXPECT_EQ(1, target_->RefCount());
  // The target is free right after Stop, but the provider's side is checked only after further
  // walks, so nothing here relies on its hold ending at once.
  Walk(2);
  EXPECT_EQ(0, target_->Timeouts());
  EXPECT_EQ(0u, provider_->TimerCount());
  EXPECT_EQ(1, adapter->RefCount());
  adapter->Restart();  // after Stop: nothing
  adapter->Stop();     // twice: harmless
}

TEST_F(TimerEventAdapterTest, ProviderRefusalIsReturnedAndTheAdapterStaysStarted)
{
  travo_test::TraceRecorder_t recorder;
  auto adapter = MakeCounted<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>();
  {
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(travo::BadOutOfMemory, adapter->Start(provider_.get(), true, 0, target_.get()).Value());
  }
  // The failed Start is not open to a second try, even though memory can be had again.
  EXPECT_EQ(travo::BadInvalidState, adapter->Start(provider_.get(), true, 0, target_.get()).Value());
  EXPECT_EQ(0u, provider_->TimerCount());
  adapter->Stop();
}

}  // namespace
