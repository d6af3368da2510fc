/*
 * Runs a minimal actor against the real server configuration, which serves as the actor's
 * registry, to check that the two fit together. One test looks at what the actor picked up when it
 * was initialised; the other hands statuses to HandleError and follows them through the
 * configuration to the server state and the listener.
 */
#include <gtest/gtest.h>

#include "core/actor.h"
#include "core/server_state.h"
#include "tests/core/config/config_test_support.h"
#include "tests/support/trace_recorder.h"

namespace config_test {
namespace {

// The smallest actor: what every director does with the configuration it is given.
class BoundActor_t : public Actor_t {
public:
  // Neither test posts an event; the second calls HandleError directly instead of letting a bad
  // status come back from here.
  Status_t ProcessEvent(EventQueueItem_t&) override { return Good; }
  void Terminate() override { Stop(); }
};

// Actors reach the pool, the timer provider and the server state through the
// configuration as their registry.
TEST(ConfigurationAsActorRegistry, AnActorBindsToTheRegisteredPoolAndTimers)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<FakeThreadPool_t> pool = Make<FakeThreadPool_t>();
  IntrusivePtr_t<FakeTimerProvider_t> timers = Make<FakeTimerProvider_t>();
  configuration->SetThreadPool(pool);
  configuration->SetTimerProvider(timers);

  IntrusivePtr_t<BoundActor_t> actor = Make<BoundActor_t>();
  ASSERT_EQ(actor->Initialise(configuration), Good);
  // Cast to the interface so that pointers of one type are compared: the check is for the same
  // object, not an equal one.
  EXPECT_EQ(actor->TimerProvider().get(), static_cast<ITimerProvider_t*>(timers.get()));
  EXPECT_EQ(actor->Configuration().get(), static_cast<IActorRegistry_t*>(configuration.get()));
  actor->Terminate();
}

TEST(ConfigurationAsActorRegistry, AnOutOfMemoryHandlerFailsTheServerAndTellsTheListener)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  configuration->SetThreadPool(Make<FakeThreadPool_t>());
  configuration->SetTimerProvider(Make<FakeTimerProvider_t>());
  IntrusivePtr_t<RecordingStateListener_t> listener = Make<RecordingStateListener_t>();
  // Registered before the state is set, so Running is the first change it records.
  configuration->SetServerStateListener(listener);
  configuration->SetServerState(ServerState::Running);

  IntrusivePtr_t<BoundActor_t> actor = Make<BoundActor_t>();
  ASSERT_EQ(actor->Initialise(configuration), Good);
  actor->HandleError(BadNotFound);
  EXPECT_EQ(configuration->GetServerState(), ServerState::Running);
  actor->HandleError(BadOutOfMemory);
  EXPECT_EQ(configuration->GetServerState(), ServerState::Failed);
  EXPECT_EQ(listener->states, (std::vector<int32_t>{ServerState::Running, ServerState::Failed}));
  EXPECT_EQ(listener->statuses, (std::vector<uint32_t>{BadNotFound, BadOutOfMemory}));
  actor->Terminate();
}

}  // namespace
}  // namespace config_test
