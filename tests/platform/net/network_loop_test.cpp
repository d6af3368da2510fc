#include "platform/network_loop.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "encoding/storage_buffer.h"
#include "platform/tcp_connection_platform.h"
#include "platform/thread_pool.h"
#include "runtime/safe_ref_count.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/platform/support/parked_pool.h"
#include "tests/platform/support/test_runnable.h"
#include "tests/platform/support/threads.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::IntrusivePtr_t;
using travo::Status_t;
using travo_test::CountingTimerProvider_t;
using travo_test::FakeLoopCore_t;

// Sends as fast as the socket takes it until a send fails or most bytes are sent: the
// failure's errno, or 0.
int Flood(int client, uint64_t most, uint64_t& sent)
{
  const std::string block(64 * 1024, 'f');
  sent = 0;
  while (sent < most) {
    ssize_t taken = send(client, block.data(), block.size(), MSG_NOSIGNAL);
    if (taken < 0) return errno;
    sent += static_cast<uint64_t>(taken);
  }
  return 0;
}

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

// Work a notice makes ready while every worker is parked runs on the loop's own thread
// when the notice comes alone; when many come in one turn, the requests already wait on
// the loop, so all of them go to the workers.
TEST_F(NetworkLoopTest, ALoneNoticeIsServedOnTheLoopThreadAndAPileOfThemByTheWorkers)
{
  constexpr uint32_t kPile = travo::NetworkLoop_t::kMostNoticesForAGuest + 3;
  IntrusivePtr_t<travo::ThreadPool_t> pool(new travo::SafeRefCount_t<travo::ThreadPool_t>(), true);
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  std::mutex mutex;
  std::vector<std::thread::id> ranOn;
  core.onData = [&] {
    pool->Schedule(travo_test::TestRunnable_t::Make([&] {
      std::lock_guard<std::mutex> guard(mutex);
      ranOn.push_back(std::this_thread::get_id());
    }));
  };
  // Copied under the lock: the loop hears of the next bytes through the socket, which a
  // race detector does not see as an order between the threads.
  auto ran = [&] {
    std::lock_guard<std::mutex> guard(mutex);
    return ranOn;
  };
  StartLoop();
  for (uint32_t i = 0; i <= kPile; ++i) ASSERT_GE(Connect(), 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == kPile + 1; }));

  // The loop waits in the timer's Operate while the pile's sockets all turn readable.
  timers->hold.store(true);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return timers->held.load(); }));
  ASSERT_TRUE(travo_test::WaitForParked(*pool, 2));
  for (uint32_t i = 0; i < kPile; ++i) {
    ASSERT_TRUE(travo_test::SendText(clients[i], "x"));
    auto* connection = static_cast<travo::TcpConnectionPlatform_t*>(core.Connection(i).get());
    pollfd readable = {connection->GetSocket(), POLLIN, 0};
    ASSERT_TRUE(travo_test::WaitUntil([&] { return poll(&readable, 1, 0) == 1; }));
  }
  timers->hold.store(false);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return ran().size() == kPile; }));
  for (const std::thread::id& thread : ran()) EXPECT_NE(runner.get_id(), thread);

  ASSERT_TRUE(travo_test::WaitForParked(*pool, 2));
  ASSERT_TRUE(travo_test::SendText(clients[kPile], "x"));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return ran().size() == kPile + 1; }));
  EXPECT_EQ(runner.get_id(), ran().back());
  pool->Terminate();
}

// Between lone notices served on its own thread the loop sleeps, and so does its relief,
// which wakes only for a run that stays: a relief that looked by itself would wake about
// a thousand times a second. With every worker of the pool beside it parked, the loop
// does not poll before it sleeps either.
TEST_F(NetworkLoopTest, BetweenLoneNoticesTheLoopAndItsReliefSleep)
{
  constexpr int kNotices = 20;
  IntrusivePtr_t<travo::ThreadPool_t> pool(new travo::SafeRefCount_t<travo::ThreadPool_t>(), true);
  ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
  loop.SpinBeside(pool);
  std::atomic<int32_t> loopThread{0};
  std::atomic<int> served{0};
  std::atomic<int> onLoopThread{0};
  core.onData = [&] {
    pool->Schedule(travo_test::TestRunnable_t::Make([&] {
      if (std::this_thread::get_id() == runner.get_id()) ++onLoopThread;
      loopThread = travo_test::ThisThreadId();
      ++served;
    }));
  };
  StartLoop();
  for (int i = 0; i < kNotices; ++i) ASSERT_GE(Connect(), 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == kNotices; }));
  // The new sockets' first readiness comes in one turn of many notices, which the pool
  // takes: the first byte must come after it, not in it.
  ASSERT_TRUE(WaitTwoTurns());
  for (int i = 0; i < kNotices; ++i) {
    ASSERT_TRUE(travo_test::WaitForParked(*pool, 2));
    ASSERT_TRUE(travo_test::SendText(clients[i], "x"));
    ASSERT_TRUE(travo_test::WaitUntil([&] { return served.load() == i + 1; }));
  }
  EXPECT_EQ(kNotices, onLoopThread.load());
  ASSERT_TRUE(travo_test::WaitForParked(*pool, 2));
  EXPECT_LT(travo_test::AwakeLooks(loopThread.load(), 50), 25);
  EXPECT_EQ(0u, loop.ReliefWakeUps());
  pool->Terminate();
}

// A guest run is application code on the loop's thread, and may block. The first
// connection's bytes make ready a run that finds every worker parked, so the loop
// thread takes it as guest; it makes ready a second runnable (which the guest holds,
// as its own run's) and then blocks until the test releases it. Every later
// connection's bytes make ready a run that notes where it ran and whether the block
// still held.
class NetworkLoopBlockedGuestTest : public NetworkLoopTest {
protected:
  // Well within the block, which lasts until released; only there to end a test whose
  // loop stays deaf rather than have it wait for the hang guard.
  static constexpr std::chrono::milliseconds kHeardWithin{1000};

  void SetUp() override
  {
    NetworkLoopTest::SetUp();
    pool = IntrusivePtr_t<travo::ThreadPool_t>(new travo::SafeRefCount_t<travo::ThreadPool_t>(), true);
    ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
    madeReady = travo_test::TestRunnable_t::Make([this] {
      Note(madeReadyThread);
      madeReadyInBlock.store(blocking.load());
      madeReadyRan.store(true);
    });
    blocker = travo_test::TestRunnable_t::Make([this] {
      Note(blockerThread);
      pool->Schedule(madeReady);
      blocking.store(true);
      release.Wait();
      blocking.store(false);
      blockerDone.store(true);
    });
    core.onData = [this] {
      if (!blockerScheduled.exchange(true)) {
        pool->Schedule(blocker);
        return;
      }
      pool->Schedule(travo_test::TestRunnable_t::Make([this] {
        std::lock_guard<std::mutex> guard(mutex);
        served.push_back(Served_t{std::this_thread::get_id(), blocking.load()});
      }));
    };
  }
  void TearDown() override
  {
    release.CountDown();
    NetworkLoopTest::TearDown();
    pool->Terminate();
    blocker->SetBody(nullptr);
    madeReady->SetBody(nullptr);
  }

  // The first connection's run blocks on the loop's thread; the others connected before
  // it are idle.
  void BlockTheLoopThread(size_t others = 0)
  {
    for (size_t i = 0; i <= others; ++i) ASSERT_GE(Connect(), 0);
    ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == others + 1; }));
    ASSERT_TRUE(travo_test::WaitForParked(*pool, 2));
    ASSERT_TRUE(travo_test::SendText(clients[0], "x"));
    ASSERT_TRUE(travo_test::WaitUntil([&] { return blocking.load(); }));
    ASSERT_EQ(runner.get_id(), Thread(blockerThread));
  }
  // Waits at most kHeardWithin; what the block has to let through comes in milliseconds.
  static bool WithinTheBlock(const std::function<bool()>& condition)
  {
    const auto giveUp = std::chrono::steady_clock::now() + kHeardWithin;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }

  struct Served_t {
    std::thread::id thread;
    bool inBlock;
  };
  std::vector<Served_t> Served()
  {
    std::lock_guard<std::mutex> guard(mutex);
    return served;
  }
  void Note(std::thread::id& where)
  {
    std::lock_guard<std::mutex> guard(mutex);
    where = std::this_thread::get_id();
  }
  std::thread::id Thread(const std::thread::id& where)
  {
    std::lock_guard<std::mutex> guard(mutex);
    return where;
  }

  IntrusivePtr_t<travo::ThreadPool_t> pool;
  IntrusivePtr_t<travo_test::TestRunnable_t> blocker;
  IntrusivePtr_t<travo_test::TestRunnable_t> madeReady;
  travo_test::Latch_t release{1};
  std::atomic<bool> blockerScheduled{false};
  std::atomic<bool> blocking{false};
  std::atomic<bool> blockerDone{false};
  std::atomic<bool> madeReadyRan{false};
  std::atomic<bool> madeReadyInBlock{false};
  std::mutex mutex;
  std::thread::id blockerThread;
  std::thread::id madeReadyThread;
  std::vector<Served_t> served;
};

// While the run blocks, another connection's bytes reach its core and their work runs
// on a worker, a new client is accepted, and what the blocked run made ready runs on
// the pool rather than waiting in the guest for the run's end.
TEST_F(NetworkLoopBlockedGuestTest, ABlockedGuestRunLeavesTheOtherConnectionsServed)
{
  StartLoop();
  ASSERT_NO_FATAL_FAILURE(BlockTheLoopThread(1));

  EXPECT_TRUE(WithinTheBlock([&] { return madeReadyRan.load(); })) << "what the run made ready waits for it";
  EXPECT_TRUE(madeReadyInBlock.load());
  EXPECT_NE(runner.get_id(), Thread(madeReadyThread));

  ASSERT_TRUE(travo_test::SendText(clients[1], "x"));
  EXPECT_TRUE(WithinTheBlock([&] { return Served().size() == 1; })) << "the other connection is unheard";
  EXPECT_EQ(core.Core(1)->dataAvailable.load(), 1);
  ASSERT_EQ(Served().size(), 1u);
  EXPECT_TRUE(Served()[0].inBlock);
  EXPECT_NE(runner.get_id(), Served()[0].thread);

  ASSERT_GE(Connect(), 0);
  EXPECT_TRUE(WithinTheBlock([&] { return core.ConnectionCount() == 3; })) << "the new client is not accepted";
  EXPECT_TRUE(loop.ReliefStandsIn());
  EXPECT_TRUE(blocking.load());
}

// Once the run is over the loop thread takes its place back and serves a lone notice as
// guest again, on its own thread.
TEST_F(NetworkLoopBlockedGuestTest, AfterTheBlockTheLoopThreadServesAsGuestAgain)
{
  StartLoop();
  ASSERT_NO_FATAL_FAILURE(BlockTheLoopThread());
  ASSERT_TRUE(travo_test::WaitUntil([&] { return loop.ReliefStandsIn(); }));
  release.CountDown();
  ASSERT_TRUE(travo_test::WaitUntil([&] { return blockerDone.load() && !loop.ReliefStandsIn(); }));

  ASSERT_GE(Connect(), 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 2; }));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return madeReadyRan.load(); }));
  ASSERT_TRUE(travo_test::WaitForParked(*pool, 2));
  ASSERT_TRUE(travo_test::SendText(clients[1], "x"));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return Served().size() == 1; }));
  EXPECT_FALSE(Served()[0].inBlock);
  EXPECT_EQ(runner.get_id(), Served()[0].thread);
  EXPECT_FALSE(loop.ReliefStandsIn());
}

// The stop flag ends the relief's stand-in at once; Run ends as soon as the blocked run
// returns, and closes every socket as ever.
TEST_F(NetworkLoopBlockedGuestTest, StoppingWhileTheReliefStandsInEndsRunOnceTheRunReturns)
{
  StartLoop();
  ASSERT_NO_FATAL_FAILURE(BlockTheLoopThread());
  ASSERT_GE(Connect(), 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 2; }));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return loop.ReliefStandsIn(); }));

  stop.store(true);
  loop.Wake();
  ASSERT_TRUE(travo_test::WaitUntil([&] { return !loop.ReliefStandsIn(); }));
  EXPECT_FALSE(finished.load());
  EXPECT_TRUE(blocking.load());
  release.CountDown();
  ASSERT_TRUE(travo_test::WaitUntil([&] { return finished.load(); }));
  runner.join();
  EXPECT_TRUE(result.IsGood());
  EXPECT_EQ(loop.ListeningPort(), 0u);
  for (int client : clients) EXPECT_TRUE(travo_test::SeesEndOfStream(client));
}

// The watched set holds the connection limit, as many sockets on their way out, and the
// listener; the limit is the server's, not a set size of the system's.
TEST_F(NetworkLoopTest, ServesALimitAboveSixtyThreeAndClosesTheNextClientBeforeAnyRead)
{
  core.maxConnections = 70;
  StartLoop();
  const size_t kWatched = 2 * core.maxConnections;  // the listener aside
  for (size_t i = 0; i < kWatched; ++i) ASSERT_GE(Connect(), 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == kWatched; }));
  for (int client : clients) ASSERT_TRUE(travo_test::SendText(client, "seen"));
  for (size_t i = 0; i < kWatched; ++i) {
    ASSERT_TRUE(travo_test::WaitUntil([&] { return core.Core(i)->dataAvailable.load() == 1; })) << i;
  }

  int beyond = Connect();
  ASSERT_GE(beyond, 0);
  ASSERT_TRUE(travo_test::SendText(beyond, "unread"));
  EXPECT_TRUE(travo_test::SeesEndOfStream(beyond));
  EXPECT_EQ(core.ConnectionCount(), kWatched);
  EXPECT_EQ(loop.ConnectionCount(), kWatched);
}

// A socket that the core closed is read until its peer ends, but a new client never
// waits for that: the oldest closing socket gives way at once.
TEST_F(NetworkLoopTest, AClosingSocketGivesWayToANewClientButAnOpenOneDoesNot)
{
  core.maxConnections = 1;  // two sockets beside the listener
  StartLoop();
  int first = Connect();
  int second = Connect();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 2; }));
  ASSERT_TRUE(core.Connection(0)->Close().IsGood());
  ASSERT_TRUE(travo_test::WaitUntil([&] { return loop.ClosingCount() == 1u; }));

  int third = Connect();
  ASSERT_GE(third, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 3; }));
  EXPECT_TRUE(travo_test::SeesEndOfStream(first));
  EXPECT_EQ(loop.ClosingCount(), 0u);

  int fourth = Connect();
  ASSERT_GE(fourth, 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(fourth));
  EXPECT_EQ(core.ConnectionCount(), 3u);
}

// Closing a socket whose peer's bytes are still unread would reset the connection and
// throw away what the peer was still to receive: the last answer, an Error, is lost.
TEST_F(NetworkLoopTest, APeerThatKeepsSendingStillReadsTheLastBytesAndThenTheEnd)
{
  StartLoop();
  int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(client, 0);
  clients.push_back(client);
  int small = 4096;  // the last bytes wait in the server's socket, not in ours
  setsockopt(client, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(loop.ListeningPort()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));

  IntrusivePtr_t<travo::ITcpConnectionPlatform_t> connection = core.Connection(0);
  int large = 1024 * 1024;
  setsockopt(static_cast<travo::TcpConnectionPlatform_t*>(connection.get())->GetSocket(), SOL_SOCKET, SO_SNDBUF,
             &large, sizeof(large));
  const std::string last(256 * 1024, 'E');
  IntrusivePtr_t<travo::StorageBuffer_t> buffer = travo_test::MakeShared<travo::StorageBuffer_t>();
  ASSERT_TRUE(buffer->Allocate(static_cast<uint32_t>(last.size())).IsGood());
  ASSERT_TRUE(buffer->Write(reinterpret_cast<const uint8_t*>(last.data()), static_cast<uint32_t>(last.size())).IsGood());
  // Requests the core never reads, then more while it closes.
  ASSERT_TRUE(travo_test::SendText(client, std::string(8 * 1024, 'r')));
  ASSERT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(buffer)).Value(), travo::GoodCallAgain);
  ASSERT_TRUE(connection->Close().IsGood());
  ASSERT_TRUE(travo_test::SendText(client, std::string(64 * 1024, 'r')));

  EXPECT_TRUE(travo_test::ReceiveExactly(client, last.size()) == last);
  char byte = 0;
  EXPECT_EQ(recv(client, &byte, 1, 0), 0) << "errno " << errno;  // the end, not a reset
  close(client);
  clients.clear();
  EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ClosingCount() == 0u; }));
}

// However the peer behaves, a closing socket is closed in the end: it neither holds a
// watched place nor reads without bound.
TEST_F(NetworkLoopTest, AClosingSocketIsClosedInTheEndWhateverThePeerDoes)
{
  struct Case {
    const char* name;
    bool keepsSending;  // more than the bytes a closing socket reads, or nothing at all
  };
  const Case kCases[] = {{"keeps sending", true}, {"stays silent and open", false}};
  StartLoop();
  size_t index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int client = Connect();
    ASSERT_GE(client, 0);
    ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == index + 1; }));
    std::atomic<bool> sending{c.keepsSending};
    std::thread sender([&] {
      const std::string block(64 * 1024, 's');
      while (sending.load() && travo_test::SendText(client, block)) {
      }
    });
    ASSERT_TRUE(core.Connection(index)->Close().IsGood());
    EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ClosingCount() == 0u && loop.ConnectionCount() == 0u; }));
    EXPECT_TRUE(travo_test::SeesEndOfStream(client));
    sending.store(false);
    sender.join();
    ++index;
  }
}

// The byte budget, not the deadline, ends the drain of a peer that floods: without it a
// closing socket would go on reading for as long as the deadline lets it, here several
// times the budget. Ended with bytes unread, the socket resets the connection, and the
// flooding peer's next send fails.
TEST_F(NetworkLoopTest, AClosingSocketStopsReadingOnceItsByteBudgetIsSpent)
{
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  ASSERT_TRUE(core.Connection(0)->Close().IsGood());
  const uint64_t most = 8ull * travo::NetworkLoop_t::kClosingBytes;
  uint64_t sent = 0;
  const int failure = Flood(client, most, sent);
  EXPECT_LT(sent, most) << "the closing socket read on past its budget";
  EXPECT_TRUE(failure == ECONNRESET || failure == EPIPE) << "errno " << failure;
  EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ClosingCount() == 0u; }));
}

// The budget ends a flood's drain as soon as it is spent, not at the deadline: a peer
// that writes as fast as loopback takes it spends the budget, and what already waits in
// the two sockets, well within the second, and the socket ends then. Without the budget
// it would be read until the deadline, a second from the close.
TEST_F(NetworkLoopTest, AFloodingPeerIsEndedWellBeforeTheClosingDeadline)
{
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  const auto closed = std::chrono::steady_clock::now();
  ASSERT_TRUE(core.Connection(0)->Close().IsGood());
  uint64_t sent = 0;
  const int failure = Flood(client, UINT64_MAX, sent);
  const int64_t ended =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed).count();
  EXPECT_TRUE(failure == ECONNRESET || failure == EPIPE) << "errno " << failure;
  EXPECT_LT(ended, int64_t(travo::NetworkLoop_t::kClosingMilliseconds) * 4 / 5) << "ms from the close";
  EXPECT_TRUE(travo_test::WaitUntil([&] { return loop.ClosingCount() == 0u; }));
}

// A peer that floods and reads only when its writes block would spend the byte budget
// before it read the Error if the drain made room at once. What it sends after the close
// waits unread through the pause, so that its writes block; the socket, whose peer has
// ended by then, ends no sooner for it.
TEST_F(NetworkLoopTest, AClosingSocketLeavesWhatThePeerSendsUnreadThroughThePause)
{
  StartLoop();
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::WaitUntil([&] { return core.ConnectionCount() == 1; }));
  const auto closed = std::chrono::steady_clock::now();
  ASSERT_TRUE(core.Connection(0)->Close().IsGood());
  ASSERT_TRUE(travo_test::SendText(client, std::string(32 * 1024, 'f')));
  ASSERT_EQ(shutdown(client, SHUT_WR), 0);
  // The end is sent once the socket counts as closing.
  ASSERT_TRUE(travo_test::SeesEndOfStream(client));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return loop.ClosingCount() == 0u; }));
  // Tick marks are whole milliseconds.
  const int64_t waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed).count();
  EXPECT_GE(waited, int64_t(travo::NetworkLoop_t::kClosingPauseMilliseconds) - 1);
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
