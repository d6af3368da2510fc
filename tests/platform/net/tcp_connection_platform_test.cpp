#include "platform/tcp_connection_platform.h"

#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "encoding/chunk_buffer.h"
#include "encoding/storage_buffer.h"
#include "platform/file_descriptors.h"
#include "platform/socket_close_queue.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/platform/support/threads.h"
#include "tests/support/trace_recorder.h"
#include "types/string.h"

namespace {

using travo::IntrusivePtr_t;
using travo::Status_t;
using travo::StorageBuffer_t;
using travo::TcpConnectionPlatform_t;
using travo_test::RecordingConnectionCore_t;

IntrusivePtr_t<StorageBuffer_t> BufferWith(const std::string& text, uint32_t capacity = 0)
{
  IntrusivePtr_t<StorageBuffer_t> buffer = travo_test::MakeShared<StorageBuffer_t>();
  buffer->Allocate(capacity == 0 ? static_cast<uint32_t>(text.size()) : capacity);
  if (!text.empty()) buffer->Write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  return buffer;
}

std::string Unread(StorageBuffer_t& buffer)
{
  return std::string(reinterpret_cast<const char*>(buffer.ReadAddress()), buffer.UnreadCount());
}

bool WaitReadable(int descriptor)
{
  pollfd entry = {descriptor, POLLIN, 0};
  return poll(&entry, 1, static_cast<int>(travo_test::kNetHangGuard.count() * 1000)) == 1;
}

bool WaitWritable(int descriptor)
{
  pollfd entry = {descriptor, POLLOUT, 0};
  return poll(&entry, 1, static_cast<int>(travo_test::kNetHangGuard.count() * 1000)) == 1;
}

class TcpConnectionPlatformTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(pair.Open());
    socket = pair.server;
    pair.server = travo::kInvalidSocket;  // the connection owns it now
    descriptors = travo_test::MakeShared<travo::FileDescriptors_t>();
    ASSERT_TRUE(descriptors->Initialise(4).IsGood());
    closeQueue = travo_test::MakeShared<travo::SocketCloseQueue_t>();
    ASSERT_TRUE(closeQueue->Initialise(descriptors).IsGood());
    connection = travo_test::MakeShared<TcpConnectionPlatform_t>();
    ASSERT_TRUE(connection->Initialise(socket, closeQueue).IsGood());
    core = travo_test::MakeShared<RecordingConnectionCore_t>();
  }
  void Attach() { connection->SetConnectionCore(IntrusivePtr_t<travo::ITcpConnectionCore_t>(core)); }
  // What the network loop would do with the queued sockets.
  void DrainCloseQueue()
  {
    travo::SocketHandle_t queued = travo::kInvalidSocket;
    while (closeQueue->Take(queued)) travo::SocketClose(queued);
  }

  travo_test::ConnectedPair_t pair;
  travo::SocketHandle_t socket = travo::kInvalidSocket;
  IntrusivePtr_t<travo::FileDescriptors_t> descriptors;
  IntrusivePtr_t<travo::SocketCloseQueue_t> closeQueue;
  IntrusivePtr_t<TcpConnectionPlatform_t> connection;
  IntrusivePtr_t<RecordingConnectionCore_t> core;
};

TEST_F(TcpConnectionPlatformTest, SendOfNothingIsCompleteWithoutTouchingTheSocket)
{
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>()).Value(), travo::GoodCallAgain);
  EXPECT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(BufferWith("", 16))).Value(), travo::GoodCallAgain);
  EXPECT_TRUE(recorder.Reports().empty());
}

TEST_F(TcpConnectionPlatformTest, CompleteSendIsCallAgainAndThePeerGetsEveryByte)
{
  IntrusivePtr_t<StorageBuffer_t> buffer = BufferWith("Hello, peer");
  EXPECT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(buffer)).Value(), travo::GoodCallAgain);
  EXPECT_EQ(buffer->UnreadCount(), 0u);
  EXPECT_EQ(travo_test::ReceiveExactly(pair.client, 11), "Hello, peer");
}

TEST_F(TcpConnectionPlatformTest, BufferOfSeveralChunksGoesOutInOrder)
{
  IntrusivePtr_t<travo::ChunkBuffer_t> buffer = travo_test::MakeShared<travo::ChunkBuffer_t>();
  ASSERT_TRUE(buffer->Initialise(64, 16).IsGood());
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  ASSERT_TRUE(buffer->Write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size())).IsGood());
  ASSERT_LT(buffer->ContiguousUnreadCount(), buffer->UnreadCount());
  EXPECT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(buffer)).Value(), travo::GoodCallAgain);
  EXPECT_EQ(travo_test::ReceiveExactly(pair.client, text.size()), text);
}

TEST_F(TcpConnectionPlatformTest, PartialSendWouldBlockAndTheNextSendGoesOnFromThere)
{
  // Small kernel buffers, so that a few hundred kilobytes cannot go at once.
  int small = 4096;
  int receive = 65536;
  int noDelay = 1;
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
  setsockopt(pair.client, SOL_SOCKET, SO_RCVBUF, &receive, sizeof(receive));
  std::string text(1024 * 1024, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
  IntrusivePtr_t<StorageBuffer_t> buffer = BufferWith(text);

  travo_test::TraceRecorder_t recorder;
  Status_t status = connection->Send(IntrusivePtr_t<travo::IBuffer_t>(buffer));
  ASSERT_EQ(status.Value(), travo::BadWouldBlock);
  EXPECT_EQ(recorder.CountReports(travo::BadWouldBlock), 1u);
  EXPECT_GT(buffer->ReadIndex(), 0u);
  EXPECT_LT(buffer->ReadIndex(), text.size());

  std::string received;
  std::thread reader([&] { received = travo_test::ReceiveExactly(pair.client, text.size()); });
  while (status.Value() == travo::BadWouldBlock) {
    ASSERT_TRUE(WaitWritable(socket));
    status = connection->Send(IntrusivePtr_t<travo::IBuffer_t>(buffer));
  }
  reader.join();
  EXPECT_EQ(status.Value(), travo::GoodCallAgain);
  EXPECT_TRUE(received == text);  // every byte once, in order
}

// Buffers sent together go out whole and in order, whatever their shape: empty ones are
// passed over, one of several blocks goes on from the block where a call ended, and when
// the socket fills, done counts those wholly gone and the next call goes on from there.
TEST_F(TcpConnectionPlatformTest, BuffersSentTogetherArriveWholeAndInOrderAcrossAFullSocket)
{
  int small = 4096;
  int receive = 65536;
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  setsockopt(pair.client, SOL_SOCKET, SO_RCVBUF, &receive, sizeof(receive));
  IntrusivePtr_t<travo::ChunkBuffer_t> blocks = travo_test::MakeShared<travo::ChunkBuffer_t>();
  ASSERT_TRUE(blocks->Initialise(64, 16).IsGood());
  const std::string blockText = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  ASSERT_TRUE(
      blocks->Write(reinterpret_cast<const uint8_t*>(blockText.data()), static_cast<uint32_t>(blockText.size())).IsGood());
  ASSERT_LT(blocks->ContiguousUnreadCount(), blocks->UnreadCount());
  std::string large(512 * 1024, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
  const std::string texts[] = {"first", "", blockText, "after", large, "last"};
  IntrusivePtr_t<travo::IBuffer_t> buffers[] = {
      IntrusivePtr_t<travo::IBuffer_t>(BufferWith(texts[0])), IntrusivePtr_t<travo::IBuffer_t>(BufferWith("", 8)),
      IntrusivePtr_t<travo::IBuffer_t>(blocks),               IntrusivePtr_t<travo::IBuffer_t>(BufferWith(texts[3])),
      IntrusivePtr_t<travo::IBuffer_t>(BufferWith(large)),    IntrusivePtr_t<travo::IBuffer_t>(BufferWith(texts[5]))};
  const uint32_t count = sizeof(buffers) / sizeof(buffers[0]);
  std::string expected;
  for (const std::string& text : texts) expected += text;

  uint32_t done = 0;
  Status_t status = connection->SendMany(buffers, count, done);
  ASSERT_EQ(status.Value(), travo::BadWouldBlock);
  EXPECT_EQ(done, 4u) << "the socket fills within the large buffer";
  for (uint32_t i = 0; i < done; ++i) EXPECT_EQ(buffers[i]->UnreadCount(), 0u) << i;
  EXPECT_GT(buffers[4]->ReadIndex(), 0u);
  EXPECT_EQ(buffers[5]->ReadIndex(), 0u);

  std::string received;
  std::thread reader([&] { received = travo_test::ReceiveExactly(pair.client, expected.size()); });
  uint32_t first = done;
  while (status.Value() == travo::BadWouldBlock) {
    ASSERT_TRUE(WaitWritable(socket));
    status = connection->SendMany(buffers + first, count - first, done);
    first += done;
  }
  reader.join();
  EXPECT_EQ(status.Value(), travo::GoodCallAgain);
  EXPECT_EQ(first, count);
  EXPECT_TRUE(received == expected);  // every byte once, in order
}

TEST_F(TcpConnectionPlatformTest, ReceiveFillsTellsFullFromRoomLeftAndNothingYet)
{
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(16).IsGood());
  connection->DataAvailable();  // no core side: stays armed
  Attach();
  ASSERT_TRUE(connection->DataAvailable().IsGood());
  ASSERT_FALSE(connection->IsDataWanted());

  // Nothing to read: Good, no bytes, and the data notification armed again.
  EXPECT_EQ(connection->Receive(buffer).Value(), travo::Good);
  EXPECT_EQ(buffer.WriteIndex(), 0u);
  EXPECT_TRUE(connection->IsDataWanted());

  ASSERT_TRUE(travo_test::SendText(pair.client, "12345678"));
  ASSERT_TRUE(WaitReadable(socket));
  EXPECT_EQ(connection->Receive(buffer).Value(), travo::Good);
  EXPECT_EQ(Unread(buffer), "12345678");

  ASSERT_TRUE(travo_test::SendText(pair.client, "abcdefghXYZ"));
  ASSERT_TRUE(WaitReadable(socket));
  EXPECT_EQ(connection->Receive(buffer).Value(), travo::GoodCallAgain);
  EXPECT_EQ(Unread(buffer), "12345678abcdefgh");

  // A full buffer reads nothing: the rest waits on the socket.
  EXPECT_EQ(connection->Receive(buffer).Value(), travo::GoodCallAgain);
  StorageBuffer_t rest;
  ASSERT_TRUE(rest.Allocate(16).IsGood());
  EXPECT_EQ(connection->Receive(rest).Value(), travo::Good);
  EXPECT_EQ(Unread(rest), "XYZ");
}

TEST_F(TcpConnectionPlatformTest, ReceiveAfterThePeerClosedIsConnectionClosed)
{
  ASSERT_TRUE(travo_test::SendText(pair.client, "last"));
  close(pair.client);
  pair.client = -1;
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(64).IsGood());
  ASSERT_TRUE(WaitReadable(socket));
  // The bytes before the end still reach the core.
  ASSERT_TRUE(travo_test::WaitUntil([&] { return buffer.WriteIndex() == 4 || connection->Receive(buffer).IsBad(); }));
  EXPECT_EQ(Unread(buffer), "last");
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(connection->Receive(buffer).Value(), travo::BadConnectionClosed);
  EXPECT_EQ(recorder.CountReports(travo::BadConnectionClosed), 1u);
}

TEST_F(TcpConnectionPlatformTest, ReportsWithoutACoreSideAreInvalidState)
{
  travo_test::TraceRecorder_t recorder;
  // Room to send that nobody asked for is no fault: every new socket has it.
  EXPECT_TRUE(connection->NetworkReady().IsGood());
  connection->RequestNetworkReadyNotification();
  EXPECT_EQ(connection->DataAvailable().Value(), travo::BadInvalidState);
  EXPECT_EQ(connection->NetworkReady().Value(), travo::BadInvalidState);
  EXPECT_EQ(connection->Error(travo::BadConnectionClosed).Value(), travo::BadInvalidState);
  EXPECT_EQ(recorder.CountReports(travo::BadInvalidState), 3u);
  // Data that came before the core side is reported once it is attached.
  EXPECT_TRUE(connection->IsDataWanted());
  Attach();
  EXPECT_TRUE(connection->DataAvailable().IsGood());
  EXPECT_EQ(core->dataAvailable.load(), 1);
}

TEST_F(TcpConnectionPlatformTest, DataAvailableReachesTheCoreOncePerArming)
{
  Attach();
  connection->DataAvailable();
  connection->DataAvailable();
  connection->DataAvailable();
  EXPECT_EQ(core->dataAvailable.load(), 1);
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(8).IsGood());
  EXPECT_TRUE(connection->Receive(buffer).IsGood());  // nothing there: armed again
  connection->DataAvailable();
  EXPECT_EQ(core->dataAvailable.load(), 2);

  // Error is passed on every time, with the core side's answer.
  core->answer.store(travo::BadOutOfMemory);
  EXPECT_EQ(connection->Error(travo::BadConnectionClosed).Value(), travo::BadOutOfMemory);
  EXPECT_EQ(connection->Error(travo::BadConnectionClosed).Value(), travo::BadOutOfMemory);
  EXPECT_EQ(core->errors.load(), 2);
  EXPECT_EQ(core->lastError.load(), travo::BadConnectionClosed);
}

// The loop reports bytes by edge, once per arrival. What it said is kept until a receive
// finds the socket empty, so a core that asks while bytes wait (a client with several
// requests out, or bytes that came before the core side was attached) hears of them at
// once on its own worker, without a round through the network thread.
TEST_F(TcpConnectionPlatformTest, BytesKnownToWaitAreReportedAtOnceWhenTheCoreAsks)
{
  Attach();
  // Until a receive says otherwise, bytes may wait.
  connection->RequestDataAvailableNotification();
  EXPECT_EQ(core->dataAvailable.load(), 1);
  EXPECT_FALSE(connection->IsDataWanted());

  IntrusivePtr_t<StorageBuffer_t> buffer = BufferWith("", 16);
  EXPECT_TRUE(connection->Receive(*buffer).IsGood());
  EXPECT_TRUE(connection->IsDataWanted());
  connection->RequestDataAvailableNotification();
  EXPECT_EQ(core->dataAvailable.load(), 1);  // known empty: the loop will tell

  ASSERT_TRUE(travo_test::SendText(pair.client, "next"));
  ASSERT_TRUE(WaitReadable(socket));
  connection->DataAvailable();  // the loop's report of the edge
  EXPECT_EQ(core->dataAvailable.load(), 2);
  connection->DataAvailable();  // another edge while the core is busy: kept
  EXPECT_EQ(core->dataAvailable.load(), 2);
  connection->RequestDataAvailableNotification();
  EXPECT_EQ(core->dataAvailable.load(), 3);

  // A read that comes back short has emptied the socket: asking again waits.
  EXPECT_TRUE(connection->Receive(*buffer).IsGood());
  EXPECT_EQ(Unread(*buffer), "next");
  connection->RequestDataAvailableNotification();
  EXPECT_EQ(core->dataAvailable.load(), 3);
  EXPECT_TRUE(connection->IsDataWanted());

  // A core side that cannot take the report at once hears of the next bytes.
  ASSERT_TRUE(travo_test::SendText(pair.client, "more"));
  ASSERT_TRUE(WaitReadable(socket));
  connection->DataAvailable();
  EXPECT_EQ(core->dataAvailable.load(), 4);
  core->answer.store(travo::BadOutOfMemory);
  connection->RequestDataAvailableNotification();
  EXPECT_EQ(core->dataAvailable.load(), 5);
  EXPECT_TRUE(connection->IsDataWanted());
}

TEST_F(TcpConnectionPlatformTest, RoomToSendIsReportedOncePerRequest)
{
  Attach();
  connection->NetworkReady();  // the first edge of every socket: nobody asked
  EXPECT_EQ(core->networkReady.load(), 0);
  connection->RequestNetworkReadyNotification();  // room is known: told at once
  EXPECT_EQ(core->networkReady.load(), 1);

  int small = 4096;
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  IntrusivePtr_t<StorageBuffer_t> big = BufferWith(std::string(4 * 1024 * 1024, 'z'));
  ASSERT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(big)).Value(), travo::BadWouldBlock);
  connection->RequestNetworkReadyNotification();  // full: the loop will tell
  EXPECT_EQ(core->networkReady.load(), 1);
  connection->NetworkReady();
  EXPECT_EQ(core->networkReady.load(), 2);
  connection->NetworkReady();
  EXPECT_EQ(core->networkReady.load(), 2);
}

// The loop passes a socket's readiness on in one call: each part reaches the core as if
// it came alone, once per request, and a report of neither says nothing.
TEST_F(TcpConnectionPlatformTest, ReadinessPassedOnTogetherReachesTheCoreAsEachAlone)
{
  Attach();
  int small = 4096;
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  IntrusivePtr_t<StorageBuffer_t> big = BufferWith(std::string(4 * 1024 * 1024, 'z'));
  ASSERT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(big)).Value(), travo::BadWouldBlock);
  connection->RequestNetworkReadyNotification();  // full: the loop will tell
  EXPECT_TRUE(connection->IsDataWanted());

  EXPECT_TRUE(connection->Ready(false, false).IsGood());
  EXPECT_EQ(core->dataAvailable.load(), 0);
  EXPECT_EQ(core->networkReady.load(), 0);
  EXPECT_TRUE(connection->Ready(true, true).IsGood());
  EXPECT_EQ(core->dataAvailable.load(), 1);
  EXPECT_EQ(core->networkReady.load(), 1);
  // Neither was asked for again: both are kept, not passed on.
  EXPECT_TRUE(connection->Ready(true, true).IsGood());
  EXPECT_EQ(core->dataAvailable.load(), 1);
  EXPECT_EQ(core->networkReady.load(), 1);
  connection->RequestNetworkReadyNotification();  // room is known: told at once
  EXPECT_EQ(core->networkReady.load(), 2);
}

namespace {

uint8_t PatternAt(size_t i) { return static_cast<uint8_t>(i * 7 + 3); }

bool WaitBeyond(const std::atomic<int>& counter, int seen)
{
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (counter.load() <= seen) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

// The loop's reports, by edge as the loop watches the socket, race a worker that sends
// and one that receives: however they interleave, no report of bytes or of room is lost,
// so a worker that waits for its report after a socket call that would block always gets
// it, and every byte goes through both ways once, in order.
TEST_F(TcpConnectionPlatformTest, ReportsRacingSendsAndReceivesAreNeverLost)
{
  Attach();
  // Small buffers without delayed sends, so that the sockets fill and empty often and fast.
  int small = 16 * 1024;
  int noDelay = 1;
  for (int descriptor : {static_cast<int>(socket), pair.client}) {
    setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
    setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
  }
  const size_t kBytes = 1024 * 1024;
  int waitSet = epoll_create1(EPOLL_CLOEXEC);
  ASSERT_GE(waitSet, 0);
  epoll_event watched = {};
  watched.events = EPOLLIN | EPOLLOUT | EPOLLET;
  ASSERT_EQ(0, epoll_ctl(waitSet, EPOLL_CTL_ADD, socket, &watched));
  std::atomic<bool> stop{false};
  std::thread loop([&] {
    epoll_event events[4];
    while (!stop.load()) {
      int count = epoll_wait(waitSet, events, 4, 5);
      for (int i = 0; i < count; ++i) {
        if ((events[i].events & EPOLLIN) != 0) connection->DataAvailable();
        if ((events[i].events & EPOLLOUT) != 0) connection->NetworkReady();
      }
    }
  });
  // The peer writes in bursts and reads in small pieces, so that both sockets keep
  // filling and emptying.
  std::thread peerWriter([&] {
    std::string burst;
    for (size_t at = 0; at < kBytes;) {
      size_t length = std::min<size_t>(kBytes - at, 1 + (at * 13) % 3000);
      burst.resize(length);
      for (size_t i = 0; i < length; ++i) burst[i] = static_cast<char>(PatternAt(at + i));
      for (size_t done = 0; done < length;) {
        ssize_t written = write(pair.client, burst.data() + done, length - done);
        if (written <= 0) return;
        done += static_cast<size_t>(written);
      }
      at += length;
    }
  });
  std::atomic<size_t> peerRead{0};
  std::atomic<bool> peerInOrder{true};
  std::thread peerReader([&] {
    char piece[700];
    while (peerRead.load() < kBytes) {
      ssize_t got = read(pair.client, piece, sizeof(piece));
      if (got <= 0) return;
      for (ssize_t i = 0; i < got; ++i) {
        if (static_cast<uint8_t>(piece[i]) != PatternAt(peerRead.load() + static_cast<size_t>(i))) peerInOrder.store(false);
      }
      peerRead.fetch_add(static_cast<size_t>(got));
    }
  });
  std::atomic<bool> lostData{false};
  std::atomic<bool> lostRoom{false};
  size_t received = 0;
  bool receivedInOrder = true;
  std::thread receiver([&] {
    IntrusivePtr_t<StorageBuffer_t> buffer = BufferWith("", 16 * 1024);
    while (received < kBytes) {
      int seen = core->dataAvailable.load();
      buffer->Clear();
      if (connection->Receive(*buffer).IsBad()) return;
      for (uint32_t i = 0; i < buffer->UnreadCount(); ++i) {
        if (buffer->ReadAddress()[i] != PatternAt(received + i)) receivedInOrder = false;
      }
      received += buffer->UnreadCount();
      // Nothing read: the report is armed, and the next bytes must bring it.
      if (buffer->UnreadCount() == 0 && !WaitBeyond(core->dataAvailable, seen)) {
        lostData.store(true);
        return;
      }
    }
  });
  std::thread sender([&] {
    std::string text(kBytes, '\0');
    for (size_t i = 0; i < kBytes; ++i) text[i] = static_cast<char>(PatternAt(i));
    IntrusivePtr_t<travo::IBuffer_t> buffer(BufferWith(text));
    for (;;) {
      int seen = core->networkReady.load();
      uint32_t done = 0;
      Status_t status = connection->SendMany(&buffer, 1, done);
      if (status.Value() != travo::BadWouldBlock) return;
      connection->RequestNetworkReadyNotification();
      if (!WaitBeyond(core->networkReady, seen)) {
        lostRoom.store(true);
        return;
      }
    }
  });
  sender.join();
  receiver.join();
  peerWriter.join();
  peerReader.join();
  stop.store(true);
  loop.join();
  close(waitSet);
  EXPECT_FALSE(lostData.load()) << "a receive that found the socket empty never heard of the next bytes";
  EXPECT_FALSE(lostRoom.load()) << "a send that found the socket full never heard of room";
  EXPECT_EQ(kBytes, received);
  EXPECT_TRUE(receivedInOrder);
  EXPECT_EQ(kBytes, peerRead.load());
  EXPECT_TRUE(peerInOrder.load());
}

// The network thread never waits for a worker inside the connection (a send or a
// receive, which on loopback runs the peer's side too): a report made while another
// thread holds the connection is passed on by that thread as it lets go.
TEST_F(TcpConnectionPlatformTest, AReportWhileAnotherThreadHoldsTheConnectionIsPassedOnAsItLetsGo)
{
  Attach();
  int small = 4096;
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  IntrusivePtr_t<StorageBuffer_t> big = BufferWith(std::string(1024 * 1024, 'b'));
  travo_test::TraceRecorder_t recorder;
  ASSERT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(big)).Value(), travo::BadWouldBlock);
  connection->RequestNetworkReadyNotification();  // full: the core waits to hear of room
  EXPECT_EQ(core->networkReady.load(), 0);

  // A worker in the connection: the core's data report, made under the connection's
  // lock, waits until released.
  travo_test::Latch_t inside(1);
  travo_test::Latch_t release(1);
  core->onData = [&] {
    inside.CountDown();
    release.Wait();
  };
  std::thread worker([&] { connection->RequestDataAvailableNotification(); });
  ASSERT_TRUE(inside.Wait());
  // The loop's report of room, from its own thread: it returns while the worker holds on.
  travo_test::Latch_t reported(1);
  std::thread loop([&] {
    connection->NetworkReady();
    reported.CountDown();
  });
  EXPECT_TRUE(reported.Wait()) << "the report waited for the worker";
  EXPECT_EQ(core->networkReady.load(), 0) << "passed on by the holder, not by the loop";
  release.CountDown();
  worker.join();
  loop.join();
  EXPECT_EQ(core->networkReady.load(), 1);
  EXPECT_EQ(core->dataAvailable.load(), 1);
}

TEST_F(TcpConnectionPlatformTest, ASecondCoreSideIsIgnored)
{
  Attach();
  IntrusivePtr_t<RecordingConnectionCore_t> second = travo_test::MakeShared<RecordingConnectionCore_t>();
  connection->SetConnectionCore(IntrusivePtr_t<travo::ITcpConnectionCore_t>(second));
  connection->RequestNetworkReadyNotification();
  EXPECT_EQ(core->networkReady.load(), 1);
  EXPECT_EQ(second->networkReady.load(), 0);
  EXPECT_EQ(second->RefCount(), 1);
}

TEST_F(TcpConnectionPlatformTest, CloseDetachesUnwatchesAndQueuesTheSocketOnce)
{
  Attach();
  ASSERT_EQ(core->RefCount(), 2);
  EXPECT_TRUE(connection->Close().IsGood());
  EXPECT_EQ(core->RefCount(), 1);
  EXPECT_EQ(closeQueue->Count(), 1u);

  // Closing twice would have the loop close a number that may name another client.
  EXPECT_TRUE(connection->Close().IsGood());
  EXPECT_EQ(closeQueue->Count(), 1u);

  // The socket stays open until the network thread closes it.
  EXPECT_TRUE(travo_test::IsOpenDescriptor(socket));
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(connection->Send(IntrusivePtr_t<travo::IBuffer_t>(BufferWith("late"))).Value(), travo::BadConnectionClosed);
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(8).IsGood());
  EXPECT_EQ(connection->Receive(buffer).Value(), travo::BadConnectionClosed);
  // The loop ends the socket now; nobody is told of it.
  EXPECT_TRUE(connection->DataAvailable().IsGood());
  EXPECT_TRUE(connection->NetworkReady().IsGood());
  EXPECT_EQ(recorder.CountReports(travo::BadInvalidState), 0u);
  // Nor does a core side attach again.
  connection->SetConnectionCore(IntrusivePtr_t<travo::ITcpConnectionCore_t>(core));
  EXPECT_EQ(core->RefCount(), 1);

  DrainCloseQueue();
  EXPECT_TRUE(travo_test::SeesEndOfStream(pair.client));
}

TEST_F(TcpConnectionPlatformTest, CloseThatCannotQueueKeepsTheSocketAndDestructionHandsItOver)
{
  {
    travo_test::TraceRecorder_t recorder;
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(connection->Close().Value(), travo::BadOutOfMemory);
    EXPECT_EQ(recorder.CountReports(travo::BadOutOfMemory), 1u);
  }
  EXPECT_EQ(closeQueue->Count(), 0u);
  EXPECT_TRUE(travo_test::IsOpenDescriptor(socket));
  connection.reset();
  EXPECT_EQ(closeQueue->Count(), 1u);
  DrainCloseQueue();
  EXPECT_TRUE(travo_test::SeesEndOfStream(pair.client));
}

TEST_F(TcpConnectionPlatformTest, AfterTheLoopEndedCloseClosesAtOnce)
{
  closeQueue->Seal();
  EXPECT_TRUE(connection->Close().IsGood());
  EXPECT_EQ(closeQueue->Count(), 0u);
  EXPECT_TRUE(travo_test::SeesEndOfStream(pair.client));
}

TEST_F(TcpConnectionPlatformTest, CloseByTheLoopClosesAndDetachesWithoutTellingTheCore)
{
  Attach();
  connection->CloseByLoop();
  EXPECT_EQ(core->RefCount(), 1);
  EXPECT_EQ(core->errors.load() + core->dataAvailable.load() + core->networkReady.load(), 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(pair.client));
  // A later Close by the core must not queue the number again.
  EXPECT_TRUE(connection->Close().IsGood());
  EXPECT_EQ(closeQueue->Count(), 0u);
}

TEST(TcpConnectionPlatformEndpointTest, EachConnectionAnswersItsPeersAddress)
{
  IntrusivePtr_t<TcpConnectionPlatform_t> first = travo_test::MakeShared<TcpConnectionPlatform_t>();
  IntrusivePtr_t<TcpConnectionPlatform_t> second = travo_test::MakeShared<TcpConnectionPlatform_t>();
  const uint8_t loopback[4] = {127, 0, 0, 2};
  ASSERT_TRUE(first->Initialise(travo::kInvalidSocket, IntrusivePtr_t<travo::SocketCloseQueue_t>(), loopback).IsGood());
  ASSERT_TRUE(second->Initialise(travo::kInvalidSocket, IntrusivePtr_t<travo::SocketCloseQueue_t>()).IsGood());
  IntrusivePtr_t<travo::IPEndpoint_t> endpoint = first->GetRemoteEndpoint();
  ASSERT_TRUE(endpoint.is_set());
  EXPECT_EQ(0x7F000002u, endpoint->GetAddressValue());
  EXPECT_FALSE(endpoint->GetAddressText().is_set());
  ASSERT_TRUE(second->GetRemoteEndpoint().is_set());
  EXPECT_EQ(0u, second->GetRemoteEndpoint()->GetAddressValue());
}

}  // namespace
