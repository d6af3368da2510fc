/*
 * Exercises an actor without threads: posted events wait in a hand-driven pool until a test calls
 * RunAll, so each outcome is checked at a known point. A fixture holds the actor and its
 * collaborators, and each test wires up as much of them as it needs. Covered are the error path
 * from a handler's status to listener and server state, the ownership of children, stopping, and
 * sending to another actor.
 */
#include "core/actor.h"

#include <gtest/gtest.h>

#include "core/server_state.h"
#include "tests/core/support/fakes.h"
#include "tests/core/support/recording_actor.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"

using travo::IActiveObject_t;
using travo::IntrusivePtr_t;
using travo_test::MakeCounted;
using travo_test::ManualPool_t;
using travo_test::PostSequenced;
using travo_test::RecordingActor_t;
using travo_test::RecordingListener_t;
using travo_test::SequencedEvent_t;
using travo_test::TestRegistry_t;

namespace {

class ActorTest : public ::testing::Test {
protected:
  // The listener is created but not registered, and the actor is not initialised: some tests check
  // what happens without one or the other, so each test does these steps itself.
  void SetUp() override
  {
    pool_ = MakeCounted<ManualPool_t>();
    registry_ = MakeCounted<TestRegistry_t>();
    registry_->SetThreadPool(pool_);
    listener_ = MakeCounted<RecordingListener_t>();
    actor_ = MakeCounted<RecordingActor_t>();
  }
  void TearDown() override
  {
    // This also runs after tests that already stopped the actor or never initialised it, so
    // Terminate has to cope with both.
    actor_->Terminate();
    pool_->Terminate();
    actor_.reset();
    // The test's own local actors are gone by now, so a count above zero means that something
    // still holds a reference to an actor after it was terminated.
    EXPECT_EQ(0, RecordingActor_t::live.load());
  }
  IntrusivePtr_t<ManualPool_t> pool_;
  IntrusivePtr_t<TestRegistry_t> registry_;
  IntrusivePtr_t<RecordingListener_t> listener_;
  IntrusivePtr_t<RecordingActor_t> actor_;
};

TEST_F(ActorTest, BadStatusesReachTheListenerAndOutOfMemoryFailsTheServer)
{
  registry_->SetListener(listener_);
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  // The last argument is the status the event's handling ends with; left out, as in the fourth
  // post, it is good.
  PostSequenced(actor_.get(), 0, 0, travo::BadOutOfMemory);
  PostSequenced(actor_.get(), 0, 1, travo::BadInternalError);
  PostSequenced(actor_.get(), 0, 2, travo::GoodCallAgain);  // good with a sub-code: not an error
  PostSequenced(actor_.get(), 0, 3);
  EXPECT_EQ(4, pool_->RunAll());
  EXPECT_EQ((std::vector<uint32_t>{travo::BadOutOfMemory, travo::BadInternalError}), listener_->Statuses());
  // One entry, not two: BadOutOfMemory moves the server to Failed, while BadInternalError reaches
  // the listener and leaves the state alone.
  EXPECT_EQ((std::vector<int32_t>{travo::ServerState::Failed}), registry_->States());
  EXPECT_EQ(4u, actor_->Handled().size());  // the actor went on after each
}

TEST_F(ActorTest, WithoutAListenerABadStatusIsOnlyTraced)
{
  travo_test::TraceRecorder_t recorder;
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  PostSequenced(actor_.get(), 0, 0, travo::BadInternalError);
  pool_->RunAll();
  // The one line is about the null pointer, not about BadInternalError, and the status itself is
  // not reported either.
  EXPECT_EQ((std::vector<std::string>{"Null pointer was unexpected"}), recorder.Lines());
  EXPECT_TRUE(recorder.Reports().empty());
  EXPECT_TRUE(registry_->States().empty());
}

TEST_F(ActorTest, InitialiseWithoutConfigurationIsRefusedAndTheActorTakesNoEvents)
{
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(travo::BadUnexpectedError, actor_->Initialise(IntrusivePtr_t<travo::IActorRegistry_t>()).Value());
  EXPECT_EQ(1u, recorder.CountReports(travo::BadUnexpectedError));
  PostSequenced(actor_.get(), 0, 0);
  // The event is deleted although the actor refused it, so a poster need not clean up after an
  // actor that failed to initialise.
  EXPECT_EQ(0, SequencedEvent_t::live.load());
  EXPECT_EQ(0, pool_->Schedules());
}

// The configuration must outlive Stop: a handler of the stopped actor may still be
// reading it, here the error path right after the handler that stopped the actor.
TEST_F(ActorTest, ConfigurationOutlivesStop)
{
  registry_->SetListener(listener_);
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  // Stops the actor from inside its own handler, so the bad status of this very event is dealt
  // with after the Stop has returned.
  actor_->SetAction([this](const SequencedEvent_t&) { actor_->Stop(); });
  PostSequenced(actor_.get(), 0, 0, travo::BadTimeout);
  pool_->RunAll();
  EXPECT_EQ((std::vector<uint32_t>{travo::BadTimeout}), listener_->Statuses());
  EXPECT_TRUE(actor_->Configuration().is_set());
  actor_->SetAction(nullptr);
}

TEST_F(ActorTest, StopTerminatesEachChildOnceInOrderAndLetsThemGo)
{
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  std::vector<int> order;
  IntrusivePtr_t<RecordingActor_t> children[2] = {MakeCounted<RecordingActor_t>(), MakeCounted<RecordingActor_t>()};
  for (int i = 0; i < 2; ++i) {
    children[i]->SetOnTerminate([&order, i] { order.push_back(i); });
    ASSERT_EQ(travo::Good, actor_->AddChild(children[i]).Value());
  }
  EXPECT_EQ(2u, actor_->ChildCount());
  actor_->Stop();
  EXPECT_EQ((std::vector<int>{0, 1}), order);
  EXPECT_EQ(0u, actor_->ChildCount());
  for (auto& child : children) {
    EXPECT_EQ(1, child->Terminations());
    // Back to the one reference in the array above: the parent has given up its own.
    EXPECT_EQ(1, child->RefCount());
    child->SetOnTerminate(nullptr);
  }
}

TEST_F(ActorTest, RemoveChildTakesOnlyThatChild)
{
  IntrusivePtr_t<RecordingActor_t> listed = MakeCounted<RecordingActor_t>();
  IntrusivePtr_t<RecordingActor_t> stranger = MakeCounted<RecordingActor_t>();
  ASSERT_EQ(travo::Good, actor_->AddChild(listed).Value());
  // Removing an actor that was never added has to leave the list as it is.
  actor_->RemoveChild(stranger.get());
  EXPECT_EQ(1u, actor_->ChildCount());
  actor_->RemoveChild(listed.get());
  EXPECT_EQ(0u, actor_->ChildCount());
  EXPECT_EQ(1, listed->RefCount());
}

TEST_F(ActorTest, ChildRefusedByTheListIsNotListed)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<RecordingActor_t> child = MakeCounted<RecordingActor_t>();
  {
    // Allocations are refused inside this block only, so the child made above and the checks below
    // are not affected.
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(travo::BadOutOfMemory, actor_->AddChild(child).Value());
  }
  EXPECT_EQ(0u, actor_->ChildCount());
  // A failed add must not keep a reference to the child, or the child would never be destroyed.
  EXPECT_EQ(1, child->RefCount());
}

// The sender-taking form must still queue the event at the target.
class SenderRecordingTarget_t : public RecordingActor_t {
public:
  using RecordingActor_t::Post;
  // Notes the sender and forwards. The using-declaration above keeps the one-argument Post
  // visible, which this override would otherwise hide.
  void Post(IActiveObject_t* sender, travo::ScopedPtr_t<travo::ActorEvent_t>& event) override
  {
    lastSender = sender;
    RecordingActor_t::Post(sender, event);
  }
  IActiveObject_t* lastSender = nullptr;
};

TEST_F(ActorTest, SendEventPostsWithThisActorAsTheSender)
{
  ASSERT_EQ(travo::Good, actor_->Initialise(registry_).Value());
  IntrusivePtr_t<SenderRecordingTarget_t> target = MakeCounted<SenderRecordingTarget_t>();
  ASSERT_EQ(travo::Good, target->Initialise(registry_).Value());
  travo::ScopedPtr_t<SequencedEvent_t> event(new SequencedEvent_t(5, 9));
  actor_->SendEvent(target.get(), event);
  EXPECT_FALSE(event.is_set());
  EXPECT_EQ(actor_.get(), target->lastSender);
  pool_->RunAll();
  ASSERT_EQ(1u, target->Handled().size());
  EXPECT_EQ(9, target->Handled()[0].sequence);
  // Without a target the event is still taken from the caller, so a sender cannot try again with
  // the same pointer.
  travo::ScopedPtr_t<SequencedEvent_t> lost(new SequencedEvent_t(5, 10));
  actor_->SendEvent(nullptr, lost);
  EXPECT_FALSE(lost.is_set());
  // TearDown ends only actor_, while its live count covers this second actor too, so it is ended
  // here.
  target->Terminate();
}

}  // namespace
