/*
 * Checks when and how a change of the server state reaches the listener. The configuration stores
 * the new state first and then calls its own copy of the listener without holding its lock;
 * setting the current state again calls nobody. The listener fake records what it hears in states
 * and runs the onChange hook, through which tests act from inside the call.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/server_state.h"
#include "tests/core/config/config_test_support.h"

namespace config_test {
namespace {

TEST(ServerState, ListenerHearsEachChangeOnce)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<RecordingStateListener_t> listener = Make<RecordingStateListener_t>();
  configuration->SetServerStateListener(listener);

  struct Step_t {
    int32_t state;
    // All that was heard since the start, not just at this step, so a repeated or extra call shows
    // up.
    std::vector<int32_t> heardSoFar;
  };
  const Step_t kSteps[] = {
      {ServerState::Running, {ServerState::Running}},
      {ServerState::Running, {ServerState::Running}},  // the current state tells nobody
      {ServerState::Shutdown, {ServerState::Running, ServerState::Shutdown}},
      {ServerState::Failed, {ServerState::Running, ServerState::Shutdown, ServerState::Failed}},
  };
  for (const Step_t& step : kSteps) {
    SCOPED_TRACE(step.state);
    configuration->SetServerState(step.state);
    EXPECT_EQ(configuration->GetServerState(), step.state);
    EXPECT_EQ(listener->states, step.heardSoFar);
  }
}

TEST(ServerState, ShutdownOnAFreshConfigurationTellsNobody)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<RecordingStateListener_t> listener = Make<RecordingStateListener_t>();
  configuration->SetServerStateListener(listener);
  // A fresh configuration already counts as shut down, so this is no change.
  configuration->SetServerState(ServerState::Shutdown);
  EXPECT_TRUE(listener->states.empty());
}

TEST(ServerState, ChangesWithoutAListener)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  configuration->SetServerState(ServerState::Running);
  EXPECT_EQ(configuration->GetServerState(), ServerState::Running);
}

// The listener is application code: another thread must be able to use the
// configuration while it runs, or a listener that waits on such a thread deadlocks.
TEST(ServerState, ListenerRunsWithoutTheConfigurationLock)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<RecordingStateListener_t> listener = Make<RecordingStateListener_t>();
  uint32_t seenPort = 0;
  int32_t seenState = -1;
  listener->onChange = [&](int32_t) {
    // Only a different thread can show that the lock is free, as it is re-entrant for its owner; a
    // held lock would hang the join.
    std::thread other([&]() {
      configuration->SetTcpPort(4841);
      seenPort = configuration->GetTcpPort();
      seenState = configuration->GetServerState();
    });
    other.join();
  };
  configuration->SetServerStateListener(listener);
  configuration->SetServerState(ServerState::Running);
  EXPECT_EQ(seenPort, 4841u);
  EXPECT_EQ(seenState, ServerState::Running);  // stored before the listener is told
}

TEST(ServerState, ListenerReplacedMeanwhileIsStillToldThroughItsCopy)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<RecordingStateListener_t> first = Make<RecordingStateListener_t>();
  IntrusivePtr_t<RecordingStateListener_t> second = Make<RecordingStateListener_t>();
  int firstDestroyed = 0;
  first->destroyed = &firstDestroyed;
  // Replacing itself from inside the call drops the configuration's reference; the
  // call's own copy keeps the listener alive until it returns.
  first->onChange = [&](int32_t) { configuration->SetServerStateListener(second); };
  configuration->SetServerStateListener(first);
  // From here the first listener is owned by the configuration alone. During the call the copy
  // makes it 2, the replacement leaves 1, and the return 0, hence one destruction.
  first.reset();
  configuration->SetServerState(ServerState::Running);
  EXPECT_EQ(firstDestroyed, 1);
  configuration->SetServerState(ServerState::Shutdown);
  // second was set during the change to Running and is not told of it, so it hears just the next
  // one.
  EXPECT_EQ(second->states, std::vector<int32_t>{ServerState::Shutdown});
}

}  // namespace
}  // namespace config_test
