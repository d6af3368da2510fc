/*
 * Tests how an active object queues events and has them run by a thread pool. ManualPool_t runs an
 * entry only when the test says so, which makes each step of the scheduling visible without
 * threads. Events posted to the RecordingActor_t are queued between the start of Initialise and
 * Stop, and each pool run handles one of them and schedules the next run if more wait. A live
 * count of SequencedEvent_t shows that events are freed whether they are handled or dropped.
 */
#include "core/active_object.h"

#include <gtest/gtest.h>

#include "tests/core/support/fakes.h"
#include "tests/core/support/recording_actor.h"

using travo::IntrusivePtr_t;
using travo_test::MakeCounted;
using travo_test::ManualPool_t;
using travo_test::PostSequenced;
using travo_test::RecordingActor_t;
using travo_test::SequencedEvent_t;
using travo_test::TestRegistry_t;

namespace {

// Reduces the handled events to their sequence numbers, in handling order, so that a test can
// compare the order with a plain list.
std::vector<int> Sequences(RecordingActor_t& actor)
{
  std::vector<int> sequences;
  for (const auto& handled : actor.Handled()) sequences.push_back(handled.sequence);
  return sequences;
}

// An actor on a pool the test runs by hand.
class ActiveObjectTest : public ::testing::Test {
protected:
  // The registry gets its pool before an actor is initialised with it. The actor itself is left
  // uninitialised, because some tests post or install a hook before they call Initialise.
  void SetUp() override
  {
    pool_ = MakeCounted<ManualPool_t>();
    registry_ = MakeCounted<TestRegistry_t>();
    registry_->SetThreadPool(pool_);
    actor_ = MakeCounted<RecordingActor_t>();
  }
  // The actor is terminated and released before events are counted, so anything it still held
  // would be gone by then. A count above zero means that the test leaked an event.
  void TearDown() override
  {
    actor_->Terminate();
    pool_->Terminate();
    actor_.reset();
    EXPECT_EQ(0, SequencedEvent_t::live.load());
  }
  IntrusivePtr_t<ManualPool_t> pool_;
  IntrusivePtr_t<TestRegistry_t> registry_;
  IntrusivePtr_t<RecordingActor_t> actor_;
};

// Three posts cause one schedule. The first two runs each schedule the next, making three in all,
// and the third leaves the queue empty and schedules nothing. The later post makes the fourth.
TEST_F(ActiveObjectTest, EventsRunInPostingOrderOnePerRunScheduledOnceAtATime)
{
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  for (int i = 0; i < 3; ++i) PostSequenced(actor_.get(), 0, i);
  EXPECT_EQ(1, pool_->Schedules());
  EXPECT_EQ(3u, actor_->QueuedEventCount());
  for (int run = 1; run <= 3; ++run) {
    ASSERT_TRUE(pool_->RunNext());
    EXPECT_EQ(static_cast<size_t>(run), actor_->Handled().size());
  }
  EXPECT_FALSE(pool_->RunNext());
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Sequences(*actor_));
  EXPECT_EQ(3, pool_->Schedules());
  EXPECT_EQ(0, pool_->DoubleSchedules());
  // Idle again: the next post schedules anew.
  PostSequenced(actor_.get(), 0, 3);
  EXPECT_EQ(4, pool_->Schedules());
}

TEST_F(ActiveObjectTest, EventPostedWhileProcessingIsRunByTheNextSchedule)
{
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  // The action runs inside the pool run of event 0, so its post reaches an actor that is busy
  // rather than idle.
  actor_->SetAction([this](const SequencedEvent_t& event) {
    if (event.sequence == 0) {
      PostSequenced(actor_.get(), 0, 1);
      EXPECT_EQ(0u, pool_->Pending());  // no second entry while the first runs
    }
  });
  PostSequenced(actor_.get(), 0, 0);
  ASSERT_TRUE(pool_->RunNext());
  EXPECT_EQ(1u, pool_->Pending());  // the finishing run scheduled it
  EXPECT_EQ(2, pool_->Schedules());
  pool_->RunAll();
  EXPECT_EQ((std::vector<int>{0, 1}), Sequences(*actor_));
  EXPECT_EQ(0, pool_->DoubleSchedules());
  // The action holds a pointer to the fixture, so it is removed before the fixture goes away.
  actor_->SetAction(nullptr);
}

// Events posted from inside Initialise are accepted but not yet scheduled. Once Initialise
// succeeds, one schedule is made for all three, and they then take three runs.
TEST_F(ActiveObjectTest, EventsPostedDuringInitialiseWaitAndStartSchedulesOnce)
{
  actor_->SetOnInitialise([this] {
    for (int i = 0; i < 3; ++i) PostSequenced(actor_.get(), 0, i);
    EXPECT_EQ(0, pool_->Schedules());
  });
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  EXPECT_EQ(1, pool_->Schedules());
  EXPECT_EQ(3, pool_->RunAll());
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Sequences(*actor_));
  actor_->SetOnInitialise(nullptr);
}

// A post outside the accepting period takes ownership of the event and deletes it. The live count
// returns to its earlier value at once, without a pool run.
TEST_F(ActiveObjectTest, EventsOutsideInitialiseAndStopAreDeletedUnprocessed)
{
  int before = SequencedEvent_t::live.load();
  PostSequenced(actor_.get(), 0, 0);  // before Initialise
  EXPECT_EQ(before, SequencedEvent_t::live.load());
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  actor_->Stop();
  PostSequenced(actor_.get(), 0, 1);  // after Stop
  EXPECT_EQ(before, SequencedEvent_t::live.load());
  EXPECT_EQ(0, pool_->Schedules());
  EXPECT_TRUE(actor_->Handled().empty());
}

TEST_F(ActiveObjectTest, StopDeletesQueuedEventsAndTheRunningOneCompletes)
{
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  actor_->SetAction([this](const SequencedEvent_t& event) {
    // Stop is called from within event 0 while 1 to 5 are queued. It has to delete those five but
    // leave the running event to its own run, which frees it at the end.
    if (event.sequence == 0) actor_->Stop();
  });
  for (int i = 0; i < 6; ++i) PostSequenced(actor_.get(), 0, i);
  EXPECT_EQ(6, SequencedEvent_t::live.load());
  ASSERT_TRUE(pool_->RunNext());
  EXPECT_EQ((std::vector<int>{0}), Sequences(*actor_));
  EXPECT_EQ(0, SequencedEvent_t::live.load());  // the five queued ones and the finished one
  EXPECT_FALSE(pool_->RunNext());
  actor_->SetAction(nullptr);
}

// Stop does not withdraw an entry already in the pool, so a run must cope with finding the queue
// empty.
TEST_F(ActiveObjectTest, RunAfterStopEmptiedTheQueueProcessesNothing)
{
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  PostSequenced(actor_.get(), 0, 0);
  actor_->Stop();
  EXPECT_TRUE(pool_->RunNext());  // the stale schedule still runs
  EXPECT_TRUE(actor_->Handled().empty());
}

// While it accepts events the actor keeps itself alive; Stop lets it go.
TEST_F(ActiveObjectTest, SelfReferenceLastsFromInitialiseToStop)
{
  // The first reference is the fixture's pointer. The second is the actor's own, so an initialised
  // actor that is never stopped would outlive all outside pointers.
  EXPECT_EQ(1, actor_->RefCount());
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  EXPECT_EQ(2, actor_->RefCount());
  actor_->Stop();
  EXPECT_EQ(1, actor_->RefCount());
}

// A pool that has stopped drops the actor: its events wait until Stop deletes them.
TEST_F(ActiveObjectTest, EventsForATerminatedPoolWaitUntilStop)
{
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  PostSequenced(actor_.get(), 0, 0);
  pool_->Terminate();
  PostSequenced(actor_.get(), 0, 1);
  // Only the post made before the pool stopped was scheduled, yet both events are still queued and
  // owned by the actor.
  EXPECT_EQ(1, pool_->Schedules());
  EXPECT_EQ(2u, actor_->QueuedEventCount());
  actor_->Stop();
  EXPECT_EQ(0, SequencedEvent_t::live.load());
}

}  // namespace
