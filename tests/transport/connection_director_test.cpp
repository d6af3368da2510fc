#include "transport/connection_director.h"

#include <gtest/gtest.h>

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

// The director's clock, moved by the tests alone.
uint64_t gNow = 1000;
uint64_t FakeNow() { return gNow; }

class ConnectionDirectorTest : public travo_test::TransportTest {
protected:
  void SetUp() override
  {
    TransportTest::SetUp();
    gNow = 1000;
    director_ = Make<ConnectionDirector_t>();
    director_->SetTickSource(&FakeNow);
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
  FakePlatformConnection_t& Accept(uint32_t address = 0x7F000001)
  {
    IntrusivePtr_t<FakePlatformConnection_t> platform = Make<FakePlatformConnection_t>();
    platform->address = address;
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

  // Time passes; the director's timer falls due once its wait is over.
  void Wait(uint64_t milliseconds)
  {
    gNow += milliseconds;
    for (travo_test::ManualTimerProvider_t::Timer_t* timer : timers_->Live()) {
      if (timer->interval <= ConnectionDirector_t::kGraceMilliseconds) timers_->Fire(*timer);
    }
    Run();
  }
  static bool Acknowledged(const FakePlatformConnection_t& platform) { return !platform.sent.empty(); }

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

// At the limit a whole Hello waits in line, unanswered, and takes the first place that
// frees.
TEST_F(ConnectionDirectorTest, AHelloAtAFullLimitWaitsInLineUntilAPlaceFrees)
{
  config_->SetMaxTcpConnections(2);
  FakePlatformConnection_t& first = Accept();
  CompleteHandshake(first);
  CompleteHandshake(Accept());
  FakePlatformConnection_t& waiting = Accept();
  SendHello(waiting);
  Wait(10 * ConnectionDirector_t::kGraceMilliseconds);
  EXPECT_EQ(0, waiting.closes);
  EXPECT_FALSE(Acknowledged(waiting));
  EXPECT_EQ(2u, director_->ConnectionCount());
  EXPECT_EQ(1u, director_->WaitingCount());
  CloseConnection(first);
  EXPECT_TRUE(Acknowledged(waiting));
  EXPECT_EQ(2u, director_->ConnectionCount());
  EXPECT_EQ(0u, director_->WaitingCount());
}

// Progress decides who goes, and nobody goes within its grace after its Hello was
// answered. Connections that have sent nothing, or less than a whole Hello, hold no place
// at all, however many of them there are; at the limit the Hello in line takes the place
// of the oldest one with no more than a Hello once its grace is over, and one that has
// opened its channel is never displaced.
TEST_F(ConnectionDirectorTest, AtTheLimitAHelloDisplacesTheOldestUnfinishedHandshakeOnlyAfterItsGrace)
{
  const uint64_t grace = ConnectionDirector_t::kGraceMilliseconds;
  config_->SetMaxTcpConnections(3);
  FakePlatformConnection_t& done = Accept();
  CompleteHandshake(done);
  FakePlatformConnection_t& older = Accept();
  SendHello(older);
  Wait(10);
  FakePlatformConnection_t& old = Accept();
  SendHello(old);
  std::vector<FakePlatformConnection_t*> crowd;
  for (int i = 0; i < 10; ++i) crowd.push_back(&Accept());
  crowd.back()->Feed(Bytes_t(3, 'H'));
  crowd.back()->ReportReadable();
  Run();
  EXPECT_EQ(3u, director_->ConnectionCount());
  EXPECT_EQ(10u, director_->WaitingCount());

  // Within the grace of both: the newcomer waits, and both keep their places.
  FakePlatformConnection_t& fresh = Accept();
  SendHello(fresh);
  Wait(grace - 11);
  EXPECT_FALSE(Acknowledged(fresh));
  EXPECT_EQ(0, older.closes);
  EXPECT_EQ(0, old.closes);
  // The older one's grace ends first.
  Wait(1);
  EXPECT_TRUE(Acknowledged(fresh));
  EXPECT_EQ(1, older.closes);
  EXPECT_EQ(0, old.closes);
  EXPECT_EQ(3u, director_->ConnectionCount());
  // Then the next oldest; a finished handshake is never displaced.
  FakePlatformConnection_t& next = Accept();
  SendHello(next);
  EXPECT_FALSE(Acknowledged(next));
  Wait(10);
  EXPECT_EQ(1, old.closes);
  EXPECT_TRUE(Acknowledged(next));
  FakePlatformConnection_t& last = Accept();
  SendHello(last);
  Wait(grace);
  EXPECT_EQ(1, fresh.closes);
  EXPECT_EQ(0, next.closes);
  Wait(grace);
  EXPECT_EQ(0, done.closes);
  for (FakePlatformConnection_t* waiting : crowd) EXPECT_EQ(0, waiting->closes);
  EXPECT_EQ(3u, director_->ConnectionCount());
}

// The waiting pool is bounded, and a newcomer gets a round trip in it: a full pool
// refuses newcomers while everyone in it is younger than the shortest wait, and then
// gives up its oldest of the least progress for each.
TEST_F(ConnectionDirectorTest, AFullWaitingPoolRefusesNewcomersUntilItsOldestHasHadTheShortestWait)
{
  config_->SetMaxTcpConnections(1);
  const uint32_t capacity = travo::WaitingCapacity(1);
  std::vector<FakePlatformConnection_t*> waiting;
  for (uint32_t i = 0; i < capacity; ++i) waiting.push_back(&Accept());
  // The first has begun its Hello: the second is the oldest that has sent nothing.
  waiting.front()->Feed(Bytes_t(3, 'H'));
  waiting.front()->ReportReadable();
  Run();
  EXPECT_EQ(capacity, director_->WaitingCount());
  gNow += ConnectionDirector_t::kShortestWaitMilliseconds - 1;
  FakePlatformConnection_t& refused = Accept();
  EXPECT_EQ(1, refused.closes);
  EXPECT_EQ(0, refused.setCoreCalls);
  EXPECT_EQ(0, waiting[1]->closes);

  gNow += 1;
  FakePlatformConnection_t& admitted = Accept();
  EXPECT_TRUE(admitted.HasCore());
  EXPECT_EQ(0, waiting[0]->closes);
  EXPECT_EQ(1, waiting[1]->closes);
  EXPECT_EQ(0, waiting.back()->closes);
  EXPECT_EQ(capacity, director_->WaitingCount());
}

// One address holds at most a quarter of the pool while others wait: a newcomer from
// elsewhere takes the place of the crowd's oldest, however young; the crowd's own
// newcomers are refused while the rest of it is younger than the shortest wait.
TEST_F(ConnectionDirectorTest, AFullPoolMakesRoomForAnotherAddressAtTheExpenseOfTheAddressThatHoldsMost)
{
  config_->SetMaxTcpConnections(1);
  const uint32_t capacity = travo::WaitingCapacity(1);
  const uint32_t crowdAddress = 0x7F000002;
  std::vector<FakePlatformConnection_t*> crowd;
  for (uint32_t i = 0; i < capacity; ++i) crowd.push_back(&Accept(crowdAddress));
  EXPECT_EQ(1, Accept(crowdAddress).closes);
  FakePlatformConnection_t& client = Accept(0x7F000001);
  EXPECT_TRUE(client.HasCore());
  EXPECT_EQ(1, crowd.front()->closes);
  EXPECT_EQ(0, crowd[1]->closes);
  EXPECT_EQ(1, Accept(crowdAddress).closes);
  EXPECT_EQ(0, client.closes);
  SendHello(client);
  EXPECT_TRUE(Acknowledged(client));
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
