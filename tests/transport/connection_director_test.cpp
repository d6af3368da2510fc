#include "transport/connection_director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/new_tcp_connection_event.h"
#include "core/post_event.h"
#include "core/server_state.h"
#include "tests/support/trace_recorder.h"
#include "tests/transport/support/transport_test_support.h"
#include "transport/channel_assigned_event.h"
#include "transport/connection_terminated_event.h"
#include "transport/open_channel_event.h"

using travo::ConnectionDirector_t;
using travo::IntrusivePtr_t;
using travo_test::Bytes_t;
using travo_test::FakePlatformConnection_t;
using travo_test::Make;

namespace {

class ConnectionDirectorTest : public travo_test::TransportTest {
protected:
  void SetUp() override
  {
    TransportTest::SetUp();
    director_ = Make<ConnectionDirector_t>();
    config_->SetConnectionDirector(IntrusivePtr_t<travo::IActiveObject_t>(director_.get()));
    ASSERT_EQ(travo::Good, director_->Initialise(config_).Value());
  }
  void TearDown() override
  {
    director_->Terminate();
    director_.reset();
    platforms_.clear();
    for (auto& channel : channels_) channel->Clear();
    TransportTest::TearDown();
  }

  // The network thread accepted a connection.
  FakePlatformConnection_t& Accept()
  {
    IntrusivePtr_t<FakePlatformConnection_t> platform = Make<FakePlatformConnection_t>();
    int index = static_cast<int>(platforms_.size());
    platform->onClose = [this, index] { closeOrder_.push_back(index); };
    platforms_.push_back(platform);
    travo::ScopedPtr_t<travo::NewTcpConnectionEvent_t> event(
        new travo::NewTcpConnectionEvent_t(IntrusivePtr_t<travo::ITcpConnectionPlatform_t>(platform.get())));
    travo::PostEvent(director_.get(), event);
    Run();
    return *platform;
  }
  // A connection closes: the peer asks, the connection tells the director.
  void CloseConnection(FakePlatformConnection_t& platform)
  {
    platform.Core()->Close();
    Run();
  }
  void SendHello(FakePlatformConnection_t& platform)
  {
    platform.Feed(travo_test::Hello(8192, 8192));
    platform.ReportReadable();
    Run();
  }
  // The client's Hello and opening, and the channel the channel director attaches.
  void CompleteHandshake(FakePlatformConnection_t& platform)
  {
    SendHello(platform);
    platform.Feed(travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
    platform.ReportReadable();
    Run();
    travo::OpenChannelEvent_t* open = channelDirector_->Last<travo::OpenChannelEvent_t>();
    ASSERT_NE(nullptr, open);
    channels_.push_back(Make<travo_test::CapturingActor_t>());
    travo::ScopedPtr_t<travo::ChannelAssignedEvent_t> assigned(
        new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channels_.back().get())));
    travo::PostEvent(open->Connection().get(), assigned);
    Run();
    channelDirector_->Clear();
  }

  IntrusivePtr_t<ConnectionDirector_t> director_;
  std::vector<IntrusivePtr_t<travo_test::CapturingActor_t>> channels_;
  std::vector<IntrusivePtr_t<FakePlatformConnection_t>> platforms_;
  std::vector<int> closeOrder_;
};

// A connection waits outside the limit until its Hello has come, then holds a place of
// it until it ends.
TEST_F(ConnectionDirectorTest, AdmittedConnectionWaitsForItsHelloAndIsServedUntilItEnds)
{
  FakePlatformConnection_t& platform = Accept();
  EXPECT_TRUE(platform.HasCore());
  EXPECT_EQ(0u, director_->ConnectionCount());
  EXPECT_EQ(1u, director_->WaitingCount());
  EXPECT_EQ(1u, config_->GetTcpConnectionCount());
  SendHello(platform);
  EXPECT_EQ(1u, director_->ConnectionCount());
  EXPECT_EQ(0u, director_->WaitingCount());
  CloseConnection(platform);
  EXPECT_EQ(0u, director_->ConnectionCount());
  EXPECT_EQ(0u, config_->GetTcpConnectionCount());
}

TEST_F(ConnectionDirectorTest, LimitOfHandshakenConnectionsRefusesUntilOneHasEnded)
{
  config_->SetMaxTcpConnections(2);
  FakePlatformConnection_t& first = Accept();
  CompleteHandshake(first);
  CompleteHandshake(Accept());
  FakePlatformConnection_t& refused = Accept();
  SendHello(refused);
  EXPECT_EQ(1, refused.closes);
  EXPECT_FALSE(refused.HasCore());
  EXPECT_EQ(2u, director_->ConnectionCount());
  CloseConnection(first);
  FakePlatformConnection_t& admitted = Accept();
  SendHello(admitted);
  EXPECT_EQ(0, admitted.closes);
  EXPECT_EQ(2u, director_->ConnectionCount());
}

// Progress decides who goes. Connections that have sent nothing, or less than a whole
// Hello, hold no place at all, however many of them there are; at the limit a connection
// with its Hello takes the place of the oldest one with no more than a Hello, and one
// that has opened its channel is never displaced.
TEST_F(ConnectionDirectorTest, AtTheLimitAHelloDisplacesTheOldestUnfinishedHandshakeAndSilentOnesHoldNoPlace)
{
  config_->SetMaxTcpConnections(3);
  FakePlatformConnection_t& done = Accept();
  CompleteHandshake(done);
  FakePlatformConnection_t& older = Accept();
  SendHello(older);
  FakePlatformConnection_t& old = Accept();
  SendHello(old);
  std::vector<FakePlatformConnection_t*> crowd;
  for (int i = 0; i < 10; ++i) crowd.push_back(&Accept());
  crowd.back()->Feed(Bytes_t(3, 'H'));
  crowd.back()->ReportReadable();
  Run();
  EXPECT_EQ(3u, director_->ConnectionCount());
  EXPECT_EQ(10u, director_->WaitingCount());

  FakePlatformConnection_t& fresh = Accept();
  SendHello(fresh);
  EXPECT_EQ(0, fresh.closes);
  EXPECT_EQ(1, older.closes);
  EXPECT_EQ(0, old.closes);
  EXPECT_EQ(3u, director_->ConnectionCount());
  // Then the next oldest; a finished handshake is never displaced.
  SendHello(Accept());
  EXPECT_EQ(1, old.closes);
  SendHello(Accept());
  EXPECT_EQ(1, fresh.closes);
  EXPECT_EQ(0, done.closes);
  for (FakePlatformConnection_t* waiting : crowd) EXPECT_EQ(0, waiting->closes);
  EXPECT_EQ(3u, director_->ConnectionCount());
}

// The waiting pool is bounded, and a newcomer gets a round trip in it: a full pool
// refuses newcomers while everyone in it is younger than the shortest wait, and then
// gives its oldest up for each.
TEST_F(ConnectionDirectorTest, AFullWaitingPoolRefusesNewcomersUntilItsOldestHasHadTheShortestWait)
{
  config_->SetMaxTcpConnections(1);
  const uint32_t capacity = travo::WaitingCapacity(1);
  std::vector<FakePlatformConnection_t*> waiting;
  for (uint32_t i = 0; i < capacity; ++i) waiting.push_back(&Accept());
  EXPECT_EQ(capacity, director_->WaitingCount());
  FakePlatformConnection_t& refused = Accept();
  EXPECT_EQ(1, refused.closes);
  EXPECT_EQ(0, refused.setCoreCalls);
  EXPECT_EQ(0, waiting.front()->closes);

  std::this_thread::sleep_for(std::chrono::milliseconds(ConnectionDirector_t::kShortestWaitMilliseconds + 50));
  FakePlatformConnection_t& admitted = Accept();
  EXPECT_TRUE(admitted.HasCore());
  EXPECT_EQ(1, waiting.front()->closes);
  EXPECT_EQ(0, waiting.back()->closes);
  EXPECT_LE(director_->WaitingCount(), capacity);
}

TEST_F(ConnectionDirectorTest, ConnectionsAreRefusedUnlessTheServerRuns)
{
  struct Case_t {
    const char* name;
    int32_t state;
    uint32_t limit;
  };
  const Case_t kCases[] = {
      {"shut down", travo::ServerState::Shutdown, 50},
      {"failed", travo::ServerState::Failed, 50},
      {"limit of 0", travo::ServerState::Running, 0},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    config_->SetServerState(c.state);
    config_->SetMaxTcpConnections(c.limit);
    travo_test::TraceRecorder_t recorder;
    FakePlatformConnection_t& platform = Accept();
    EXPECT_EQ(1, platform.closes);
    EXPECT_EQ(0, platform.setCoreCalls);
    EXPECT_TRUE(platform.sent.empty());
    EXPECT_EQ(0u, director_->ConnectionCount());
    EXPECT_TRUE(recorder.Lines().empty());
  }
}

TEST_F(ConnectionDirectorTest, UnknownConnectionEndIsIgnored)
{
  Accept();
  IntrusivePtr_t<travo_test::CapturingActor_t> stranger = Make<travo_test::CapturingActor_t>();
  travo::ScopedPtr_t<travo::ConnectionTerminatedEvent_t> event(
      new travo::ConnectionTerminatedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(stranger.get())));
  travo::PostEvent(director_.get(), event);
  Run();
  EXPECT_EQ(1u, director_->WaitingCount());
}

TEST_F(ConnectionDirectorTest, EventWithoutPlatformConnectionIsRefused)
{
  travo_test::TraceRecorder_t recorder;
  travo::ScopedPtr_t<travo::NewTcpConnectionEvent_t> event(new travo::NewTcpConnectionEvent_t());
  travo::PostEvent(director_.get(), event);
  Run();
  EXPECT_EQ(1u, recorder.CountReports(travo::BadUnexpectedError));
  EXPECT_EQ(0u, director_->ConnectionCount());
}

TEST_F(ConnectionDirectorTest, TerminateEndsConnectionsInTheOrderTheyCame)
{
  Accept();
  Accept();
  Accept();
  director_->Terminate();
  EXPECT_EQ(std::vector<int>({0, 1, 2}), closeOrder_);
  EXPECT_EQ(0u, director_->ConnectionCount());
  // Terminated connections tell nobody, and the director takes no more events.
  Accept();
  EXPECT_EQ(0u, pool_->Pending());
  EXPECT_EQ(0, platforms_.back()->setCoreCalls);
  for (int i = 0; i < 3; ++i) config_->DecrementTcpConnectionCount();
}

TEST_F(ConnectionDirectorTest, InitialiseNeedsTheWholeConfiguration)
{
  IntrusivePtr_t<ConnectionDirector_t> director = Make<ConnectionDirector_t>();
  EXPECT_EQ(travo::BadInvalidArgument,
            director->Initialise(IntrusivePtr_t<travo::IActorRegistry_t>(config_.get())).Value());
  EXPECT_EQ(travo::BadUnexpectedError, director->Initialise(IntrusivePtr_t<travo::ServerConfiguration_t>()).Value());
}

}  // namespace
