#include "platform/tcp_connection_platform.h"

#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <string>
#include <thread>

#include "encoding/chunk_buffer.h"
#include "encoding/storage_buffer.h"
#include "platform/file_descriptors.h"
#include "platform/socket_close_queue.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/platform/support/refusing_new.h"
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

TEST(TcpConnectionPlatformEndpointTest, EveryConnectionAnswersTheSameAddresslessEndpoint)
{
  IntrusivePtr_t<TcpConnectionPlatform_t> first = travo_test::MakeShared<TcpConnectionPlatform_t>();
  IntrusivePtr_t<TcpConnectionPlatform_t> second = travo_test::MakeShared<TcpConnectionPlatform_t>();
  IntrusivePtr_t<travo::IPEndpoint_t> endpoint = first->GetRemoteEndpoint();
  ASSERT_TRUE(endpoint.is_set());
  EXPECT_EQ(endpoint.get(), second->GetRemoteEndpoint().get());
  EXPECT_EQ(endpoint->GetAddressValue(), 0u);
  EXPECT_FALSE(endpoint->GetAddressText().is_set());
}

}  // namespace
