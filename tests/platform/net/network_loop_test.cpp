#include "platform/network_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "encoding/storage_buffer.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::IntrusivePtr_t;
using travo::Status_t;
using travo_test::CountingTimerProvider_t;
using travo_test::FakeLoopCore_t;

class NetworkLoopTest : public ::testing::Test {
protected:
  void SetUp() override { timers = travo_test::MakeShared<CountingTimerProvider_t>(); }
  void TearDown() override
  {
    StopLoop();
    for (int client : clients) close(client);
    core.ReleaseConnections();
  }

  void StartLoop()
  {
    runner = std::thread([this] {
      result = loop.Run(&core, timers.get(), stop);
      finished.store(true);
    });
    ASSERT_TRUE(travo_test::WaitUntil([this] { return loop.ListeningPort() != 0 || finished.load(); }));
    ASSERT_FALSE(finished.load());
  }
  void StopLoop()
  {
    if (!runner.joinable()) return;
    stop.store(true);
    loop.Wake();
    runner.join();
  }
  int Connect()
  {
    int client = travo_test::ConnectClient(loop.ListeningPort());
    if (client >= 0) clients.push_back(client);
    return client;
  }
  // At least one whole turn of the loop has run after this call's start.
  bool WaitTwoTurns()
  {
    int seen = timers->operations.load();
    return travo_test::WaitUntil([&] { return timers->operations.load() >= seen + 2; });
  }

  FakeLoopCore_t core;
  IntrusivePtr_t<CountingTimerProvider_t> timers;
  travo::NetworkLoop_t loop;
  std::atomic<bool> stop{false};
  std::atomic<bool> finished{false};
  Status_t result;
  std::thread runner;
  std::vector<int> clients;
};

TEST_F(NetworkLoopTest, AcceptedClientIsHandedOverAndItsDataReportedOncePerArming)
{
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  EXPECT_EQ(core.Peers(), std::vector<std::string>({std::string("\x7f\x00\x00\x01", 4)}));
  EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ConnectionCount() == 1u; }));
  IntrusivePtr_t<travo_test::RecordingConnectionCore_t> side = core.Core(0);

  ASSERT_TRUE(travo_test::SendText(client, "x"));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return side->dataAvailable.load() == 1; }));
  // The byte stays unread, so the socket is readable on every turn; the core hears of
  // it again only once it asks.
  ASSERT_TRUE(travo_test::SendText(client, "y"));
  ASSERT_TRUE(WaitTwoTurns());
  EXPECT_EQ(side->dataAvailable.load(), 1);
  core.Connection(0)->RequestDataAvailableNotification();
  ASSERT_TRUE(travo_test::WaitUntil([&] { return side->dataAvailable.load() == 2; }));

  travo::StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(8).IsGood());
  EXPECT_TRUE(core.Connection(0)->Receive(buffer).IsGood());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.ReadAddress()), buffer.UnreadCount()), "xy");
}

TEST_F(NetworkLoopTest, PeerRefusedByTheWhiteListIsClosedAndNeverHandedOver)
{
  core.admit.store(false);
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(client));
  EXPECT_EQ(core.Peers().size(), 1u);
  EXPECT_EQ(core.ConnectionCount(), 0u);
  EXPECT_EQ(loop.ConnectionCount(), 0u);
}

TEST_F(NetworkLoopTest, ConnectionTheCoreRefusesIsClosedAndStaysClosedForTheCore)
{
  core.connectionAnswer.store(travo::BadUnexpectedError);
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(client));
  ASSERT_EQ(core.ConnectionCount(), 1u);
  EXPECT_EQ(loop.ConnectionCount(), 0u);
  // Had the core kept it, its reads must not reach whoever gets the number next.
  travo::StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(8).IsGood());
  EXPECT_EQ(core.Connection(0)->Receive(buffer).Value(), travo::BadConnectionClosed);
}

TEST_F(NetworkLoopTest, CloseOfAConnectionHasTheLoopCloseItsSocket)
{
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  EXPECT_TRUE(core.Connection(0)->Close().IsGood());
  EXPECT_TRUE(travo_test::SeesEndOfStream(client));
  EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ConnectionCount() == 0; }));
}

TEST_F(NetworkLoopTest, FailedSocketIsReportedAsClosedAndTheConnectionForgotten)
{
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  IntrusivePtr_t<travo_test::RecordingConnectionCore_t> side = core.Core(0);
  travo_test::ResetAndClose(client);
  clients.clear();
  ASSERT_TRUE(travo_test::WaitUntil([&] { return side->errors.load() == 1; }));
  EXPECT_EQ(side->lastError.load(), travo::BadConnectionClosed);
  EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ConnectionCount() == 0; }));
  // Detached: the fake's own reference is the last one.
  EXPECT_TRUE(travo_test::WaitUntil([&] { return side->RefCount() == 2; }));  // the fake's and ours
  ASSERT_TRUE(WaitTwoTurns());
  EXPECT_EQ(side->errors.load(), 1);
  EXPECT_TRUE(core.Connection(0)->Close().IsGood());
}

TEST_F(NetworkLoopTest, WritableSocketIsReportedOncePerRequest)
{
  StartLoop();
  ASSERT_GE(Connect(), 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  IntrusivePtr_t<travo_test::RecordingConnectionCore_t> side = core.Core(0);
  core.Connection(0)->RequestNetworkReadyNotification();
  ASSERT_TRUE(travo_test::WaitUntil([&] { return side->networkReady.load() == 1; }));
  ASSERT_TRUE(WaitTwoTurns());
  EXPECT_EQ(side->networkReady.load(), 1);
  core.Connection(0)->RequestNetworkReadyNotification();
  EXPECT_TRUE(travo_test::WaitUntil([&] { return side->networkReady.load() == 2; }));
}

TEST_F(NetworkLoopTest, StopClosesEveryConnectionAndTheListener)
{
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  IntrusivePtr_t<travo_test::RecordingConnectionCore_t> side = core.Core(0);
  uint32_t port = loop.ListeningPort();
  StopLoop();
  EXPECT_TRUE(result.IsGood());
  EXPECT_TRUE(travo_test::SeesEndOfStream(client));
  EXPECT_EQ(travo_test::ConnectClient(port), -1);
  EXPECT_EQ(loop.ListeningPort(), 0u);
  // Told nothing, detached.
  EXPECT_EQ(side->errors.load(), 0);
  EXPECT_EQ(side->RefCount(), 2);
  travo::StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(8).IsGood());
  EXPECT_EQ(core.Connection(0)->Receive(buffer).Value(), travo::BadConnectionClosed);
}

TEST_F(NetworkLoopTest, TimerProviderIsOperatedAsPeriodsPass)
{
  StartLoop();
  EXPECT_TRUE(travo_test::WaitUntil([&] { return timers->operations.load() >= 3; }));
}

TEST_F(NetworkLoopTest, OnlySixtyFourSocketsAreWatchedTheListenerIncluded)
{
  StartLoop();
  const size_t kClients = travo::SocketSet_t::kCapacity;  // one more than fits beside the listener
  for (size_t i = 0; i < kClients; ++i) {
    ASSERT_GE(Connect(), 0);
    ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == i + 1; }));
  }
  EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ConnectionCount() == kClients; }));
  ASSERT_TRUE(travo_test::SendText(clients.back(), "unseen"));
  ASSERT_TRUE(travo_test::SendText(clients.front(), "seen"));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.Core(0)->dataAvailable.load() == 1; }));
  ASSERT_TRUE(WaitTwoTurns());
  EXPECT_EQ(core.Core(kClients - 1)->dataAvailable.load(), 0);
  // Unwatched, yet closed with the others at the end.
  StopLoop();
  for (int client : clients) EXPECT_TRUE(travo_test::SeesEndOfStream(client));
}

TEST_F(NetworkLoopTest, AdmissionWithoutAConfigurationEndsTheLoop)
{
  core.admissionAnswer.store(travo::BadConfigurationError);
  StartLoop();
  uint32_t port = loop.ListeningPort();
  int client = Connect();
  ASSERT_GE(client, 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(client));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return finished.load(); }));
  EXPECT_TRUE(result.IsBad());
  EXPECT_EQ(core.ConnectionCount(), 0u);
  EXPECT_EQ(travo_test::ConnectClient(port), -1);
}

TEST_F(NetworkLoopTest, EarlyEndsReturnWithoutListening)
{
  travo::SocketHandle_t occupied = travo::SocketCreateListener(0);
  ASSERT_NE(occupied, travo::kInvalidSocket);
  struct Case {
    const char* name;
    bool withCore;
    uint32_t settings;
    uint32_t port;
    uint32_t expected;
    const char* lastLine;
  };
  const Case kCases[] = {
      {"no core side", false, travo::Good, 0, travo::BadInvalidArgument, "Null pointer was unexpected"},
      {"no settings", true, travo::BadConfigurationError, 0, travo::BadConfigurationError,
       "Null pointer was unexpected"},
      {"port in use", true, travo::Good, travo::SocketLocalPort(occupied), travo::BadResourceUnavailable,
       "Server-bind() error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    FakeLoopCore_t side;
    side.settingsAnswer = c.settings;
    side.port = c.port;
    std::atomic<bool> never{false};
    travo::NetworkLoop_t early;
    Status_t status = early.Run(c.withCore ? &side : nullptr, timers.get(), never);
    EXPECT_EQ(status.Value(), c.expected);
    ASSERT_FALSE(recorder.Lines().empty());
    EXPECT_EQ(recorder.Lines().back(), c.lastLine);
    EXPECT_EQ(early.ListeningPort(), 0u);
  }
  travo::SocketClose(occupied);
}

}  // namespace
