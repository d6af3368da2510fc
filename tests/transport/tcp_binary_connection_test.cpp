#include "transport/tcp_binary_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "runtime/scoped_ptr.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/transport/support/transport_test_support.h"
#include "transport/acknowledge_hello_event.h"
#include "transport/channel_assigned_event.h"
#include "transport/channel_closed_event.h"
#include "transport/channel_send_event.h"
#include "transport/close_connection_event.h"
#include "transport/connection_terminated_event.h"
#include "transport/data_available_event.h"
#include "transport/director_send_event.h"
#include "transport/message_received_event.h"
#include "transport/open_channel_event.h"

using travo::IntrusivePtr_t;
using travo::Status_t;
using travo::TcpBinaryConnection_t;
using travo_test::Bytes_t;
using travo_test::CapturingActor_t;
using travo_test::FakePlatformConnection_t;
using travo_test::Make;

namespace {

// Holds one initialised connection over a fake socket, not yet greeted by its client, so a test
// starts at the point where the Hello is awaited.
class TcpBinaryConnectionTest : public travo_test::TransportTest {
protected:
  void SetUp() override
  {
    // The base goes first: Initialise is given the configuration, which must already have its
    // pool, timers and directors.
    TransportTest::SetUp();
    platform_ = Make<FakePlatformConnection_t>();
    connection_ = Make<TcpBinaryConnection_t>();
    ASSERT_EQ(travo::Good, connection_->Initialise(config_, platform_).Value());
  }
  void TearDown() override
  {
    // The connection is stopped and released while the pool, the timers and the configuration are
    // still in working order; the base ends those afterwards.
    connection_->Terminate();
    connection_.reset();
    platform_.reset();
    TransportTest::TearDown();
  }

  // The peer sends bytes; the network loop reports the socket readable while the
  // connection asks and bytes are waiting.
  void Deliver(const Bytes_t& bytes)
  {
    platform_->Feed(bytes);
    Pump();
  }
  // Stops when the socket is empty or the connection does not ask for data, since ReportReadable
  // then returns false. Without that second condition a connection that has paused its reading
  // would keep this loop going forever.
  void Pump()
  {
    // An event already queued may be what makes the connection ask for data again, so it has to
    // run before the first report.
    Run();
    while (!platform_->inbound.empty() && platform_->ReportReadable()) Run();
  }
  // The acknowledge is 28 bytes: the 8-byte header and five 4-byte numbers. It is removed
  // afterwards, so later checks on the sent bytes see just what the test itself caused.
  void Handshake(uint32_t clientReceive = 8192, uint32_t clientSend = 8192)
  {
    Deliver(travo_test::Hello(clientReceive, clientSend));
    ASSERT_EQ(28u, platform_->sent.size());
    platform_->sent.clear();
  }
  std::vector<Bytes_t> Sent() { return travo_test::SplitMessages(platform_->sent); }
  // Posts an event to the connection as another actor would.
  template <typename E>
  void Post(E* event)
  {
    travo::ScopedPtr_t<travo::ActorEvent_t> held(event);
    connection_->Post(held);
    // Runs the queue dry, so the event's effects are complete when this returns. A test that has
    // to look between two turns posts by itself and uses RunNext.
    Run();
  }
  // Id 53 is the ConnectionTerminatedEvent_t. Comparing with 1 also fails when the director has
  // been told twice.
  bool Terminated() { return connectionDirector_->CountOf(53) == 1; }
  // The one message the connection sent before it closed was an Error with this code.
  void ExpectErrorAndClose(uint32_t code)
  {
    std::vector<Bytes_t> sent = Sent();
    // An Error with an empty reason has 16 bytes: the header, the status code at 8 and the
    // reason's length at 12.
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(16u, sent[0].size());
    EXPECT_EQ(Bytes_t({'E', 'R', 'R', 'F'}), Bytes_t(sent[0].begin(), sent[0].begin() + 4));
    EXPECT_EQ(code, travo_test::U32(sent[0], 8));
    EXPECT_EQ(0u, travo_test::U32(sent[0], 12));  // empty reason, not a null one
    EXPECT_EQ(1, platform_->closes);
    EXPECT_TRUE(Terminated());
    // Closing gives the connection's place in the count back, which a bare Terminate does not do.
    EXPECT_EQ(0u, config_->GetTcpConnectionCount());
  }

  IntrusivePtr_t<FakePlatformConnection_t> platform_;
  IntrusivePtr_t<TcpBinaryConnection_t> connection_;
};

// The buffer sizes swap sides: what the client can receive is what the server may send. The
// client's 1000000 is cut to 65536, while its 8192 is taken as it is.
TEST_F(TcpBinaryConnectionTest, HelloIsAnsweredWithTheNegotiatedSizes)
{
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(1u, config_->GetTcpConnectionCount());
  EXPECT_TRUE(platform_->HasCore());
  // The one request so far comes from Initialise; no bytes have arrived yet.
  EXPECT_EQ(1, platform_->dataRequests);
  // The client's protocol version 7 is not refused, and the answer carries version 0.
  Deliver(travo_test::Hello(1000000, 8192, 20, 7));
  // After the header come version 0, receive size 0x2000 = 8192, send size 0x10000 = 65536,
  // message size 0x400000 = 4194304 and a chunk count of 0.
  const Bytes_t kAck = {'A', 'C', 'K', 'F', 28, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0, 0,
                        0, 0, 1, 0, 0, 0, 0x40, 0, 0, 0, 0, 0};
  EXPECT_EQ(kAck, platform_->sent);
  EXPECT_EQ(8192u, connection_->ReceiveBufferSize());
  EXPECT_EQ(65536u, connection_->SendBufferSize());
  // Active again asks for data.
  EXPECT_TRUE(platform_->dataWanted);
  EXPECT_FALSE(Terminated());
  // The director gives it a place of the limit now.
  EXPECT_EQ(std::vector<uint32_t>{52}, connectionDirector_->Ids());
}

// The Hello is answered only once the director has given the connection a place; until
// then nothing more is read, and what the client sent after its Hello waits in its socket.
TEST_F(TcpBinaryConnectionTest, HelloWaitsForItsPlaceBeforeItIsAnsweredAndNothingMoreIsRead)
{
  connectionDirector_->acknowledgesHellos = false;
  Bytes_t bytes = travo_test::Hello(8192, 8192);
  Bytes_t open = travo_test::OpenMessage({}, travo_test::OpenRequestBody());
  bytes.insert(bytes.end(), open.begin(), open.end());
  Deliver(bytes);
  EXPECT_EQ(travo::HandshakeProgress_t::WholeHello, connection_->Progress());
  EXPECT_TRUE(platform_->sent.empty());
  // The whole opening is still in the socket, so the connection took exactly the Hello's bytes and
  // none behind them.
  EXPECT_EQ(open.size(), platform_->inbound.size());
  EXPECT_FALSE(platform_->dataWanted);
  EXPECT_EQ(0u, channelDirector_->Count());
  EXPECT_EQ(std::vector<uint32_t>{52}, connectionDirector_->Ids());

  // Stands in for the director's answer. The acknowledge goes out, reading starts again, and the
  // opening that was left in the socket reaches the channel director.
  Post(new travo::AcknowledgeHelloEvent_t());
  Pump();
  EXPECT_EQ(28u, platform_->sent.size());
  EXPECT_TRUE(platform_->inbound.empty());
  EXPECT_EQ(1u, channelDirector_->CountOf(45));
}

// What the director reads of the handshake's progress, step by step.
TEST_F(TcpBinaryConnectionTest, ProgressFollowsTheHandshake)
{
  EXPECT_EQ(travo::HandshakeProgress_t::Nothing, connection_->Progress());
  Bytes_t hello = travo_test::Hello(8192, 8192);
  // Three bytes are not even a whole header, yet they already count as part of a Hello.
  Deliver(Bytes_t(hello.begin(), hello.begin() + 3));
  EXPECT_EQ(travo::HandshakeProgress_t::PartOfHello, connection_->Progress());
  Deliver(Bytes_t(hello.begin() + 3, hello.end()));
  EXPECT_EQ(travo::HandshakeProgress_t::WholeHello, connection_->Progress());
}

// The limits change after SetUp has initialised the connection, so the acknowledge must read them
// when it is written. The client's send size of 9000 is below the limit of 10000 and stays; its
// receive size of 20000 is cut to 10000.
TEST_F(TcpBinaryConnectionTest, AcknowledgeCarriesTheConfigurationAsItIsNow)
{
  config_->SetMaxMessageSize(1234);
  config_->SetMaxChunkCount(5);
  config_->SetMaxBufferSize(10000);
  Deliver(travo_test::Hello(20000, 9000));
  ASSERT_EQ(28u, platform_->sent.size());
  EXPECT_EQ(9000u, travo_test::U32(platform_->sent, 12));
  EXPECT_EQ(10000u, travo_test::U32(platform_->sent, 16));
  EXPECT_EQ(1234u, travo_test::U32(platform_->sent, 20));
  EXPECT_EQ(5u, travo_test::U32(platform_->sent, 24));
}

// The message has 8 + 24 + 3 = 35 bytes, and the check at the head of the loop shows that none of
// the first 34 brings an answer.
TEST_F(TcpBinaryConnectionTest, HelloArrivingOneByteAtATimeIsAssembled)
{
  Bytes_t hello = travo_test::Hello(8192, 8192, 3);
  // Taken before any byte arrives, so that the restarts counted at the end belong to the timer
  // Initialise started.
  travo_test::ManualTimerProvider_t::Timer_t* timer = timers_->Last();
  ASSERT_NE(nullptr, timer);
  for (size_t i = 0; i < hello.size(); ++i) {
    EXPECT_TRUE(platform_->sent.empty());
    platform_->Feed(Bytes_t(1, hello[i]));
    // Must succeed for every byte: after a partial read the connection has to ask for data again.
    ASSERT_TRUE(platform_->ReportReadable()) << "byte " << i;
    Run();
  }
  EXPECT_EQ(28u, platform_->sent.size());
  // The handshake has a deadline: a byte at a time does not put it off.
  EXPECT_EQ(0, timer->restarts);
}

// Runs a table of refused messages, some sent in place of the Hello and some after it, and expects
// one Error with the given code each time.
TEST_F(TcpBinaryConnectionTest, ProtocolFailuresSendOneErrorAndClose)
{
  struct Case_t {
    const char* name;
    bool afterHello;
    Bytes_t bytes;
    uint32_t status;
  };
  // An empty URL makes a Hello of 32 bytes. Cutting one byte and announcing 31 keeps the message
  // whole by its own header, so it fails in decoding instead of waiting for another byte.
  Bytes_t shortHello = travo_test::Hello(8192, 8192, 0);
  shortHello.resize(31);
  travo_test::SetU32(shortHello, 4, 31);
  // The sizes sit just past their limits: 65537 is one above the largest buffer, and a rest of
  // 8185 makes 8193 against the negotiated 8192. The XYZ message announcing 0x7FFFFFFF expects the
  // size error, not the type error, so the size is judged before the letters are.
  const Case_t kCases[] = {
      {"open before hello", false, travo_test::OpenMessage({}, travo_test::OpenRequestBody()),
       travo::BadTcpMessageTypeInvalid},
      {"acknowledge", false, travo_test::Message("ACK", 'F', Bytes_t(20)), travo::BadTcpMessageTypeInvalid},
      {"error", false, travo_test::Message("ERR", 'F', Bytes_t(8)), travo::BadTcpMessageTypeInvalid},
      {"hello too large", false, travo_test::Message("HEL", 'F', Bytes_t(24), 65537), travo::BadTcpMessageTooLarge},
      {"hello of a header only", false, travo_test::Message("HEL", 'F', Bytes_t()), travo::BadDecodingError},
      {"hello one byte short", false, shortHello, travo::BadDecodingError},
      {"url of 4096 bytes", false, travo_test::Hello(8192, 8192, 4096), travo::BadTcpEndpointUrlInvalid},
      {"buffers of 81 bytes", false, travo_test::Hello(81, 81), travo::BadTcpInternalError},
      {"buffers of 0 bytes", false, travo_test::Hello(0, 0), travo::BadTcpInternalError},
      {"null url", false, travo_test::Hello(8192, 8192, -1), travo::BadTcpEndpointUrlInvalid},
      {"second hello", true, travo_test::Hello(8192, 8192), travo::BadTcpMessageTypeInvalid},
      {"unknown letters", true, travo_test::Message("XYZ", 'F', Bytes_t(8)), travo::BadTcpMessageTypeInvalid},
      {"acknowledge after hello", true, travo_test::Message("ACK", 'F', Bytes_t(20)),
       travo::BadTcpMessageTypeInvalid},
      {"message before a channel", true, travo_test::SymmetricMessage({}, Bytes_t(4)), travo::BadInvalidState},
      {"close before a channel", true, travo_test::SymmetricMessage({0, 0, 2, 2, 'F', "CLO"}, Bytes_t()),
       travo::BadInvalidState},
      {"above the negotiated size", true, travo_test::Message("MSG", 'F', Bytes_t(8185)), travo::BadTcpMessageTooLarge},
      {"above the maximum", true, travo_test::Message("XYZ", 'F', Bytes_t(), 0x7FFFFFFF), travo::BadTcpMessageTooLarge},
      {"size below a header", true, travo_test::Message("MSG", 'F', Bytes_t(), 4), travo::BadDecodingError},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once and will run TearDown at the end, so a case
    // starts by ending the fixture before it.
    TearDown();
    SetUp();
    if (c.afterHello) Handshake();
    // Reset after the handshake, so the largest request measured belongs to this case's message.
    travo_test::ResetMemoryStats();
    Deliver(c.bytes);
    ExpectErrorAndClose(c.status);
    // Nothing is ever sized from a size that was refused.
    EXPECT_LE(travo_test::MemoryStats().largestRequest, 65536u);
  }
}

// The limits passed on come from the client's Hello: its receive size of 10000 is below the
// server's 65536 and so becomes the send size, with its message size and chunk count beside it.
TEST_F(TcpBinaryConnectionTest, FirstOpenGoesWholeToTheChannelDirectorWithTheClientsLimits)
{
  Deliver(travo_test::Hello(10000, 8192, 20, 0, 100000, 7));
  platform_->sent.clear();
  Bytes_t open = travo_test::OpenMessage({}, travo_test::OpenRequestBody());
  Deliver(open);
  ASSERT_EQ(std::vector<uint32_t>{45}, channelDirector_->Ids());
  travo::OpenChannelEvent_t* event = channelDirector_->At<travo::OpenChannelEvent_t>(0);
  ASSERT_NE(nullptr, event);
  EXPECT_EQ(connection_.get(), event->Connection().get());
  EXPECT_EQ(10000u, event->Limits().sendBufferSize);
  EXPECT_EQ(100000u, event->Limits().maxMessageSize);
  EXPECT_EQ(7u, event->Limits().maxChunkCount);
  ASSERT_TRUE(event->Buffer().is_set());
  // The connection has looked at the header to route the message, but hands the buffer over unread
  // from its first byte, so the receiver can decode the whole chunk.
  EXPECT_EQ(0u, event->Buffer()->ReadIndex());
  EXPECT_EQ(open, travo_test::UnreadBytes(*event->Buffer()));
  // Nothing more is read until the director has answered.
  EXPECT_FALSE(platform_->dataWanted);
  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  // The answer attaches a channel, which resumes reading and completes the handshake.
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  EXPECT_TRUE(platform_->dataWanted);
  EXPECT_TRUE(connection_->HandshakeComplete());
}

// Once a channel is attached it receives openings as well, so a renewal (request type 1 here) goes
// to the channel and not to the director as a new opening.
TEST_F(TcpBinaryConnectionTest, EveryMessageGoesToTheAttachedChannel)
{
  Handshake();
  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  const Bytes_t kMessages[] = {
      travo_test::OpenMessage({5}, travo_test::OpenRequestBody(1)),
      travo_test::SymmetricMessage({5, 1, 2, 2}, Bytes_t(10, 0x11)),
      travo_test::SymmetricMessage({5, 1, 3, 3, 'F', "CLO"}, Bytes_t()),
  };
  for (const Bytes_t& message : kMessages) Deliver(message);
  // Id 62 is the MessageReceivedEvent_t; the kind of message makes no difference to the event the
  // channel gets.
  ASSERT_EQ(std::vector<uint32_t>({62, 62, 62}), channel->Ids());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(kMessages[i], travo_test::UnreadBytes(*channel->At<travo::MessageReceivedEvent_t>(i)->Buffer()));
  }
  EXPECT_EQ(0u, channelDirector_->Count());
  channel->Clear();
}

// A client with several requests out: one report, one read, every whole message handed
// over in order; the start of the next one waits for its rest.
TEST_F(TcpBinaryConnectionTest, EveryWholeMessageTheSocketHoldsIsHandedOverOnOneReport)
{
  Handshake();
  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  Bytes_t first = travo_test::SymmetricMessage({5, 1, 2, 2}, Bytes_t(10, 0x11));
  Bytes_t second = travo_test::SymmetricMessage({5, 1, 3, 3}, Bytes_t(20, 0x22));
  Bytes_t third = travo_test::SymmetricMessage({5, 1, 4, 4}, Bytes_t(30, 0x33));
  platform_->Feed(first);
  platform_->Feed(second);
  // The third message has 24 + 30 = 54 bytes. These 12 hold its header and channel id, so its size
  // is known but 42 bytes are still to come.
  platform_->Feed(Bytes_t(third.begin(), third.begin() + 12));
  // Reported by hand because Deliver would go on reporting, and the test is about what a single
  // report achieves.
  ASSERT_TRUE(platform_->ReportReadable());
  Run();
  ASSERT_EQ(2u, channel->CountOf(62));
  EXPECT_EQ(first, travo_test::UnreadBytes(*channel->At<travo::MessageReceivedEvent_t>(0)->Buffer()));
  EXPECT_EQ(second, travo_test::UnreadBytes(*channel->At<travo::MessageReceivedEvent_t>(1)->Buffer()));
  platform_->Feed(Bytes_t(third.begin() + 12, third.end()));
  ASSERT_TRUE(platform_->ReportReadable());
  Run();
  ASSERT_EQ(3u, channel->CountOf(62));
  EXPECT_EQ(third, travo_test::UnreadBytes(*channel->At<travo::MessageReceivedEvent_t>(2)->Buffer()));
  channel->Clear();
}

// A client that pipelines without reading the answers must be slowed by TCP, not served
// out of the server's memory: with the limit of messages unsettled the connection reads
// nothing more and asks for no report, and each message settled lets one more in.
TEST_F(TcpBinaryConnectionTest, ReadingStopsWhileTheLimitOfMessagesIsUnsettled)
{
  const uint32_t kLimit = travo::OutgoingStream_t::kMostMessagesInFlight;
  Handshake();
  // The opening carries the stream on which messages are settled, so the test takes that from the
  // captured event.
  Deliver(travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
  ASSERT_EQ(1u, channelDirector_->Count());
  IntrusivePtr_t<travo::OutgoingStream_t> stream = channelDirector_->At<travo::OpenChannelEvent_t>(0)->Stream();
  ASSERT_TRUE(stream.is_set());
  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  // Twice the limit is offered at once, so the connection has to stop partway with messages still
  // waiting.
  for (uint32_t i = 0; i < 2 * kLimit; ++i) {
    platform_->Feed(travo_test::SymmetricMessage({5, 1, 2 + i, 2 + i}, Bytes_t(10, 1)));
  }
  // Returns although messages are left over, because the connection stops asking for data.
  Pump();
  // The opening is one of them.
  EXPECT_EQ(kLimit - 1, channel->CountOf(62));
  EXPECT_FALSE(platform_->dataWanted);
  // One settled message makes room for one more: kLimit - 1 had been handed over, and this brings
  // the total to kLimit.
  stream->Settle();
  Pump();
  EXPECT_EQ(kLimit, channel->CountOf(62));
  // Settles as many as are out at this point, which lets the second half of the messages through.
  stream->Settle(kLimit);
  Pump();
  EXPECT_EQ(2 * kLimit, channel->CountOf(62));
  EXPECT_TRUE(platform_->dataWanted);
  channel->Clear();
}

// Chunks that arrive together must not overtake the director's answer: a second chunk
// of the opening would reach it as a second opening, which no channel can decode.
TEST_F(TcpBinaryConnectionTest, OpeningInTwoChunksInOneWriteReachesTheDirectorOnce)
{
  Handshake();
  Bytes_t body = travo_test::OpenRequestBody();
  // The first chunk is marked C, more to follow, and carries the first 20 bytes of the body; the
  // second is marked F and carries the rest.
  travo_test::OpenChunk_t first;
  first.chunkType = 'C';
  Bytes_t bytes = travo_test::OpenMessage(first, Bytes_t(body.begin(), body.begin() + 20));
  travo_test::OpenChunk_t last;
  last.sequenceNumber = 2;
  Bytes_t final = travo_test::OpenMessage(last, Bytes_t(body.begin() + 20, body.end()));
  bytes.insert(bytes.end(), final.begin(), final.end());
  Deliver(bytes);
  ASSERT_EQ(std::vector<uint32_t>{45}, channelDirector_->Ids());
  // Byte 3 of the header is the chunk type, so this shows that it was the first chunk that reached
  // the director.
  EXPECT_EQ('C', travo_test::UnreadBytes(*channelDirector_->At<travo::OpenChannelEvent_t>(0)->Buffer())[3]);
  // The connection is not asking for data while it waits for the director, so the fake socket has
  // nobody to report to.
  EXPECT_FALSE(platform_->ReportReadable());
  EXPECT_FALSE(connection_->HandshakeComplete());

  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  Pump();
  EXPECT_EQ(1u, channelDirector_->Count());
  ASSERT_EQ(std::vector<uint32_t>{62}, channel->Ids());
  // The second chunk was held back and goes to the new channel, which can join it to the first.
  EXPECT_EQ(final, travo_test::UnreadBytes(*channel->At<travo::MessageReceivedEvent_t>(0)->Buffer()));
  EXPECT_TRUE(connection_->HandshakeComplete());
  channel->Clear();
}

// A request sent right behind the opening arrives in the same read. It waits until the
// channel is attached, and then for the connection's next turn: the channel answers the
// opening through its own queue, and a request handed over at once could overtake that.
TEST_F(TcpBinaryConnectionTest, RequestBehindTheOpeningWaitsForTheChannelAndTheNextTurn)
{
  Handshake();
  Bytes_t bytes = travo_test::OpenMessage({}, travo_test::OpenRequestBody());
  Bytes_t request = travo_test::SymmetricMessage({5, 1, 2, 2}, Bytes_t(10, 0x11));
  bytes.insert(bytes.end(), request.begin(), request.end());
  Deliver(bytes);
  ASSERT_EQ(std::vector<uint32_t>{45}, channelDirector_->Ids());
  // The socket is already empty, so the request has been read together with the opening and waits
  // inside the connection.
  EXPECT_TRUE(platform_->inbound.empty());

  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  travo::ScopedPtr_t<travo::ActorEvent_t> assigned(
      new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  // Posted without the helper, which would run everything at once and hide the turn in between.
  connection_->Post(assigned);
  // Runs a single turn, the one that attaches the channel. The request must not have been handed
  // over in it.
  ASSERT_TRUE(pool_->RunNext());
  EXPECT_EQ(0u, channel->Count());
  Run();
  ASSERT_EQ(std::vector<uint32_t>{62}, channel->Ids());
  EXPECT_EQ(request, travo_test::UnreadBytes(*channel->At<travo::MessageReceivedEvent_t>(0)->Buffer()));
  EXPECT_EQ(1u, channelDirector_->Count());
  channel->Clear();
}

TEST_F(TcpBinaryConnectionTest, BodyInSmallPiecesJoinsTheMessageItsHeaderStarted)
{
  Handshake();
  Bytes_t open = travo_test::OpenMessage({}, travo_test::OpenRequestBody());
  // The socket gives at most three bytes at a time, so the 8-byte header alone takes three
  // receives. Comparing the whole message shows that header and body ended up in one buffer, in
  // order.
  platform_->receiveChunk = 3;
  Deliver(open);
  ASSERT_EQ(1u, channelDirector_->Count());
  EXPECT_EQ(open, travo_test::UnreadBytes(*channelDirector_->At<travo::OpenChannelEvent_t>(0)->Buffer()));
}

// What a connection has learnt from a header has to survive until the body arrives, even when
// another connection reads a different header in the meantime. Kept in a shared place, the second
// header would change how the first body is handled.
TEST_F(TcpBinaryConnectionTest, InterleavedConnectionsKeepTheirOwnMessageKinds)
{
  Handshake();
  IntrusivePtr_t<FakePlatformConnection_t> otherPlatform = Make<FakePlatformConnection_t>();
  IntrusivePtr_t<TcpBinaryConnection_t> other = Make<TcpBinaryConnection_t>();
  ASSERT_EQ(travo::Good, other->Initialise(config_, otherPlatform).Value());
  otherPlatform->Feed(travo_test::Hello(8192, 8192));
  otherPlatform->ReportReadable();
  Run();

  Bytes_t open = travo_test::OpenMessage({}, travo_test::OpenRequestBody());
  Bytes_t message = travo_test::SymmetricMessage({}, Bytes_t(30));
  // This connection reads an opening's header, the other a message's, then both bodies.
  platform_->Feed(Bytes_t(open.begin(), open.begin() + 8));
  platform_->ReportReadable();
  Run();
  otherPlatform->Feed(Bytes_t(message.begin(), message.begin() + 8));
  otherPlatform->ReportReadable();
  Run();
  platform_->Feed(Bytes_t(open.begin() + 8, open.end()));
  platform_->ReportReadable();
  Run();
  // The body is still treated as an opening, although the other connection has read a MSG header
  // since.
  ASSERT_EQ(std::vector<uint32_t>{45}, channelDirector_->Ids());
  // Removes the other connection's acknowledge, so that the one message expected next is its
  // Error.
  otherPlatform->sent.clear();
  otherPlatform->Feed(Bytes_t(message.begin() + 8, message.end()));
  otherPlatform->ReportReadable();
  Run();
  std::vector<Bytes_t> sent = travo_test::SplitMessages(otherPlatform->sent);
  ASSERT_EQ(1u, sent.size());
  // The other connection has no channel, so a MSG is refused. Had it taken over the kind of the
  // first connection, its message would have gone to the director instead.
  EXPECT_EQ(travo::BadInvalidState, travo_test::U32(sent[0], 8));
  // TearDown knows just the fixture's connection, so this one is stopped here.
  other->Terminate();
}

// Three budgets cut the writing at awkward places: 10 bytes of the first chunk, then 12 more to
// reach 22, then the last 3 together with the whole second chunk, 30 in all.
TEST_F(TcpBinaryConnectionTest, ChunksFromTheChannelAreWrittenInOrderAcrossBlockedSends)
{
  Handshake();
  platform_->sendBudget = 10;
  Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(25, 1))));
  Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(5, 2))));
  EXPECT_EQ(Bytes_t(10, 1), platform_->sent);
  // The second chunk arrived while the first was blocked and joined the queue without asking the
  // socket for another report.
  EXPECT_EQ(1, platform_->networkReadyRequests);
  platform_->sendBudget = 12;
  ASSERT_TRUE(platform_->ReportWritable());
  Run();
  EXPECT_EQ(Bytes_t(22, 1), platform_->sent);
  platform_->sendBudget = UINT64_MAX;
  ASSERT_TRUE(platform_->ReportWritable());
  Run();
  Bytes_t expected(25, 1);
  expected.insert(expected.end(), 5, 2);
  EXPECT_EQ(expected, platform_->sent);
  EXPECT_FALSE(Terminated());
}

// The channel writes its chunks through the stream its opening carried, without a turn
// of the connection, so they are on the wire before the call returns; they count as
// traffic for the idle time-out without a timer restart per chunk, and once the
// connection has closed what the channel still writes is dropped.
TEST_F(TcpBinaryConnectionTest, TheChannelWritesThroughTheOpeningsStreamAndThatCountsAsTraffic)
{
  Handshake();
  Deliver(travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
  travo::OpenChannelEvent_t* open = channelDirector_->At<travo::OpenChannelEvent_t>(0);
  ASSERT_NE(nullptr, open);
  ASSERT_TRUE(open->Stream().is_set());
  IntrusivePtr_t<travo::OutgoingStream_t> stream = open->Stream();
  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  travo_test::ManualTimerProvider_t::Timer_t* timer = timers_->Last();
  ASSERT_NE(nullptr, timer);

  ASSERT_EQ(travo::Good, stream->SendChunk(travo_test::BufferOf(Bytes_t(30, 7))).Value());
  // The pool has not been run since the call, so the bytes were written inside SendChunk itself.
  EXPECT_EQ(Bytes_t(30, 7), platform_->sent);
  // The old timer runs out, but the chunk just written counts as traffic, so the connection lives
  // on and starts a new timer instead of restarting the old one.
  ASSERT_TRUE(timers_->Fire(*timer));
  Run();
  EXPECT_FALSE(Terminated());
  EXPECT_EQ(0, timer->restarts);
  travo_test::ManualTimerProvider_t::Timer_t* renewed = timers_->Last();
  ASSERT_NE(timer, renewed);
  EXPECT_FALSE(renewed->deleted);
  EXPECT_FALSE(renewed->periodic);
  // The new timer covers at most the idle time-out, and it must not be 0, which would leave no
  // time at all.
  EXPECT_GT(renewed->interval, 0u);
  EXPECT_LE(renewed->interval, config_->GetTcpHelloTimeout());

  Post(new travo::CloseConnectionEvent_t());
  EXPECT_TRUE(Terminated());
  EXPECT_TRUE(renewed->deleted);
  // Writing after the close still answers Good, so the channel sees no failure, and the sent bytes
  // stay at the 30 from before.
  ASSERT_EQ(travo::Good, stream->SendChunk(travo_test::BufferOf(Bytes_t(5, 8))).Value());
  EXPECT_EQ(Bytes_t(30, 7), platform_->sent);
  channel->Clear();
  channelDirector_->Clear();
}

// A peer that keeps asking but never reads must not have the server keep every answer:
// the answers waiting may not exceed two whole messages.
TEST_F(TcpBinaryConnectionTest, PeerThatDoesNotReadIsCutOffAtTwoMessagesWaiting)
{
  // Two messages of this size allow 200000 waiting bytes. The 100-byte chunk already being written
  // is not counted, and four chunks of 50000 reach the limit exactly, which is still accepted; the
  // next single byte goes over it.
  config_->SetMaxMessageSize(100000);
  Handshake();
  // The socket accepts nothing from here on, so whatever is posted piles up in the connection.
  platform_->sendBudget = 0;
  Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(100, 1))));  // being written
  for (int i = 0; i < 4; ++i) {
    Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(50000, 2))));
  }
  EXPECT_FALSE(Terminated());
  EXPECT_EQ(0, platform_->closes);

  // One byte more: the Error goes out with the socket's next chance, and the
  // connection ends even if the peer still reads nothing.
  Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(1, 3))));
  // The budget is still 0, so this chance sends nothing either, and the connection closes all the
  // same.
  ASSERT_TRUE(platform_->ReportWritable());
  Run();
  EXPECT_EQ(1, platform_->closes);
  EXPECT_TRUE(Terminated());
  EXPECT_EQ(0u, config_->GetTcpConnectionCount());
}

TEST_F(TcpBinaryConnectionTest, BlockedAcknowledgeWaitsForTheSocket)
{
  // The socket takes 5 of the acknowledge's 28 bytes; the other 23 have to wait for the next
  // writable report.
  platform_->sendBudget = 5;
  Deliver(travo_test::Hello(8192, 8192));
  EXPECT_EQ(5u, platform_->sent.size());
  // Not active yet: no data is asked for, and a message now is not read.
  EXPECT_FALSE(platform_->dataWanted);
  platform_->sendBudget = UINT64_MAX;
  ASSERT_TRUE(platform_->ReportWritable());
  Run();
  EXPECT_EQ(28u, platform_->sent.size());
  EXPECT_TRUE(platform_->dataWanted);
  platform_->sent.clear();
  // An opening now reaches the director, which shows that the connection became active once the
  // rest of the acknowledge was out.
  Deliver(travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
  EXPECT_EQ(1u, channelDirector_->CountOf(45));
}

TEST_F(TcpBinaryConnectionTest, BlockedErrorGetsOneMoreChanceThenTheConnectionCloses)
{
  Handshake();
  // Of the Error's 16 bytes 6 go out at once, and the connection stays open for one more writable
  // report.
  platform_->sendBudget = 6;
  Deliver(travo_test::Message("XYZ", 'F', Bytes_t(8)));
  EXPECT_FALSE(Terminated());
  // A chunk from the channel while closing is dropped unsent.
  Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(5, 9))));
  platform_->sendBudget = 4;
  ASSERT_TRUE(platform_->ReportWritable());
  Run();
  // The second chance adds 4 bytes. The last 6 are given up, since waiting longer would let a peer
  // that does not read hold the connection open.
  EXPECT_EQ(10u, platform_->sent.size());
  EXPECT_TRUE(Terminated());
  EXPECT_EQ(1, platform_->closes);
}

// An Error inside a chunk would have the peer read it as the rest of that chunk: a chunk
// the peer has begun to receive is finished first, those not begun are dropped.
TEST_F(TcpBinaryConnectionTest, ErrorFollowsTheChunkThePeerHasBegunAndReplacesTheRest)
{
  Handshake();
  platform_->sendBudget = 10;
  Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(25, 1))));
  Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(5, 2))));
  Post(new travo::ChannelSendEvent_t(travo::BadSecurityChecksFailed));
  // The Error has been requested but must not show yet: the peer has 10 of the chunk's 25 bytes
  // and would take it for the rest.
  EXPECT_EQ(Bytes_t(10, 1), platform_->sent);
  // The rest of the chunk goes out over as many chances as it takes.
  platform_->sendBudget = 5;
  ASSERT_TRUE(platform_->ReportWritable());
  Run();
  EXPECT_EQ(Bytes_t(15, 1), platform_->sent);
  EXPECT_FALSE(Terminated());
  platform_->sendBudget = UINT64_MAX;
  ASSERT_TRUE(platform_->ReportWritable());
  Run();
  // The sum leaves no room for the second chunk: its 5 bytes had not been started, so the 16-byte
  // Error follows the first chunk directly.
  ASSERT_EQ(25u + 16u, platform_->sent.size());
  EXPECT_EQ(Bytes_t(25, 1), Bytes_t(platform_->sent.begin(), platform_->sent.begin() + 25));
  EXPECT_EQ(Bytes_t({'E', 'R', 'R', 'F'}), Bytes_t(platform_->sent.begin() + 25, platform_->sent.begin() + 29));
  EXPECT_EQ(travo::BadSecurityChecksFailed, travo_test::U32(platform_->sent, 25 + 8));
  EXPECT_EQ(1, platform_->closes);
  EXPECT_TRUE(Terminated());
}

// A channel still waiting for its opening goes with its connection; an open one learns
// that it has to wait for its client on another.
TEST_F(TcpBinaryConnectionTest, ClosingTellsTheChannelItsConnectionHasGone)
{
  Handshake();
  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  Post(new travo::CloseConnectionEvent_t());
  // The channel gets the same event, 53, that the director is sent when a connection ends.
  ASSERT_EQ(std::vector<uint32_t>{53}, channel->Ids());
  // The event names the connection, so its receiver can tell which one has gone.
  EXPECT_EQ(connection_.get(), channel->At<travo::ConnectionTerminatedEvent_t>(0)->Connection().get());
  EXPECT_TRUE(Terminated());
  channel->Clear();
}

// Both events end the same way, with one Error carrying the code given and then the close; a
// different code is used for each sender so that the two cannot be mixed up.
TEST_F(TcpBinaryConnectionTest, ChannelAndDirectorCanHaveTheConnectionSendAnError)
{
  for (int fromChannel = 0; fromChannel < 2; ++fromChannel) {
    SCOPED_TRACE(fromChannel);
    TearDown();
    SetUp();
    Handshake();
    if (fromChannel) {
      Post(new travo::ChannelSendEvent_t(travo::BadSecurityChecksFailed));
      ExpectErrorAndClose(travo::BadSecurityChecksFailed);
    } else {
      Post(new travo::DirectorSendEvent_t(travo::BadSecureChannelIdInvalid));
      ExpectErrorAndClose(travo::BadSecureChannelIdInvalid);
    }
  }
}

TEST_F(TcpBinaryConnectionTest, ClosingEventsEndTheConnectionWithoutAnError)
{
  struct Case_t {
    const char* name;
    bool afterHello;
    int event;  // 65 close, 66 error, 67 closed, 71 time-out
    // How often the connection must close the fake socket itself. It is 0 just for an active
    // connection whose platform reports the socket closed; a connection still waiting for its
    // Hello closes it even then.
    int platformCloses;
  };
  const Case_t kCases[] = {
      {"close while waiting", false, 65, 1},  {"error while waiting", false, 66, 1},
      {"closed while waiting", false, 67, 1}, {"time-out while waiting", false, 71, 1},
      {"close when active", true, 65, 1},     {"error when active", true, 66, 1},
      {"time-out when active", true, 71, 1},
      // The platform has closed the socket itself.
      {"closed when active", true, 67, 0},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.afterHello) Handshake();
    if (c.event == 65) Post(new travo::CloseConnectionEvent_t());
    if (c.event == 66) {
      platform_->ReportError(travo::BadConnectionClosed);
      Run();
    }
    if (c.event == 67) {
      // Plays the platform's part when it closes a socket by itself: it reports the closing to the
      // core side and then lets go of it.
      platform_->Core()->Closed();
      platform_->ClearCore();
      Run();
    }
    if (c.event == 71) {
      ASSERT_TRUE(timers_->Fire(*timers_->Last()));
      Run();
    }
    // None of these endings is a protocol failure of the peer, so no Error is written.
    EXPECT_TRUE(platform_->sent.empty());
    EXPECT_EQ(c.platformCloses, platform_->closes);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(0u, config_->GetTcpConnectionCount());
  }
}

// The Hello and the opening after it have a deadline from the connection's start, which
// no byte puts off; only then does the time-out become the Hello time-out restarted by
// traffic.
TEST_F(TcpBinaryConnectionTest, HandshakeHasADeadlineAndThenTheTimeOutRestartsOnTraffic)
{
  struct Case_t {
    uint32_t helloTimeout;
    uint32_t deadline;
  };
  // The deadline is the Hello time-out but at most 10000: 60000 gives 10000, and 5000 stays 5000.
  const Case_t kCases[] = {{60000, 10000}, {5000, 5000}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.helloTimeout);
    config_->SetTcpHelloTimeout(c.helloTimeout);
    IntrusivePtr_t<FakePlatformConnection_t> platform = Make<FakePlatformConnection_t>();
    IntrusivePtr_t<TcpBinaryConnection_t> connection = Make<TcpBinaryConnection_t>();
    ASSERT_EQ(travo::Good, connection->Initialise(config_, platform).Value());
    // The newest timer belongs to the connection just made; the fixture's own connection has an
    // earlier one.
    travo_test::ManualTimerProvider_t::Timer_t* timer = timers_->Last();
    EXPECT_EQ(c.deadline, timer->interval);
    EXPECT_FALSE(timer->periodic);
    platform->Feed(travo_test::Hello(8192, 8192));
    platform->ReportReadable();
    Run();
    platform->Feed(travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
    platform->ReportReadable();
    Run();
    // Outgoing traffic during the handshake must not put the deadline off either.
    travo::ScopedPtr_t<travo::ActorEvent_t> chunk(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(4, 1))));
    connection->Post(chunk);
    Run();
    EXPECT_EQ(0, timer->restarts);
    EXPECT_EQ(c.deadline, timer->interval);

    IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
    travo::ScopedPtr_t<travo::ActorEvent_t> assigned(
        new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
    connection->Post(assigned);
    Run();
    // Attaching the channel ends the handshake, and the same timer now runs with the full Hello
    // time-out.
    EXPECT_EQ(c.helloTimeout, timer->interval);
    travo::ScopedPtr_t<travo::ActorEvent_t> answer(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(4, 1))));
    connection->Post(answer);
    Run();
    // The chunk posted after the handshake restarts the timer, which the one before it did not.
    EXPECT_EQ(1, timer->restarts);
    connection->Terminate();
    EXPECT_TRUE(timer->deleted);
    channelDirector_->Clear();
    // Terminate leaves the connection in the count, so the test takes it out before the next
    // round.
    config_->DecrementTcpConnectionCount();
  }
}

TEST_F(TcpBinaryConnectionTest, HandshakeDeadlineClosesWithoutAnError)
{
  Handshake();
  // Five bytes are less than a header, so the opening has begun but cannot be recognised. The
  // deadline from the connection's start still applies after the Hello.
  Deliver(Bytes_t(5, 'O'));
  ASSERT_TRUE(timers_->Fire(*timers_->Last()));
  Run();
  EXPECT_TRUE(platform_->sent.empty());
  EXPECT_EQ(1, platform_->closes);
  EXPECT_TRUE(Terminated());
}

TEST_F(TcpBinaryConnectionTest, SocketFailuresCloseWithoutAnError)
{
  struct Case_t {
    const char* name;
    uint32_t receiveFailure;
    uint32_t sendFailure;
  };
  // Good means that direction works; each case breaks either receiving or sending.
  const Case_t kCases[] = {
      {"peer closed", travo::BadConnectionClosed, travo::Good},
      {"receive failed", travo::BadUnexpectedError, travo::Good},
      {"send failed", travo::Good, travo::BadConnectionClosed},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Handshake();
    platform_->receiveFailure = c.receiveFailure;
    platform_->sendFailure = c.sendFailure;
    if (c.sendFailure != travo::Good) {
      // A failing send is noticed when the connection has something to write, so a chunk is posted
      // for it.
      Post(new travo::MessageReceivedEvent_t(travo_test::BufferOf(Bytes_t(4, 1))));
    } else {
      // A failing receive needs a readable report, so one byte is put into the socket to have
      // something to report.
      platform_->Feed(Bytes_t(1, 'M'));
      platform_->ReportReadable();
      Run();
    }
    // The socket has failed, so no Error is tried on it.
    EXPECT_TRUE(platform_->sent.empty());
    EXPECT_EQ(1, platform_->closes);
    EXPECT_TRUE(Terminated());
  }
}

// After the channel has closed, the connection is back where a MSG has nobody to go to: it is
// refused with BadInvalidState, and the old channel sees nothing of it.
TEST_F(TcpBinaryConnectionTest, ForgottenChannelLeavesOnlyOpeningsAccepted)
{
  Handshake();
  IntrusivePtr_t<CapturingActor_t> channel = Make<CapturingActor_t>();
  Post(new travo::ChannelAssignedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(channel.get())));
  Post(new travo::ChannelClosedEvent_t(5));
  Deliver(travo_test::SymmetricMessage({5, 1, 2, 2}, Bytes_t(4)));
  EXPECT_EQ(0u, channel->Count());
  ExpectErrorAndClose(travo::BadInvalidState);
}

// Terminate is the way out from above, so unlike the closing events it sends no event 53 and
// leaves the count at 1.
TEST_F(TcpBinaryConnectionTest, TerminateClosesTheSocketAndTellsNobody)
{
  Handshake();
  travo_test::TraceRecorder_t recorder;
  connection_->Terminate();
  EXPECT_EQ(1, platform_->closes);
  EXPECT_FALSE(platform_->HasCore());
  EXPECT_EQ(0u, connectionDirector_->CountOf(53));
  EXPECT_EQ(1u, config_->GetTcpConnectionCount());
  EXPECT_TRUE(timers_->Live().empty());
  // Later reports are dropped: the connection takes no more events.
  Post(new travo::DataAvailableEvent_t());
  EXPECT_EQ(0u, pool_->Pending());
  // Takes out the place Terminate left in the count.
  config_->DecrementTcpConnectionCount();
}

TEST_F(TcpBinaryConnectionTest, ClosingIsTraced)
{
  travo_test::TraceRecorder_t recorder;
  Post(new travo::CloseConnectionEvent_t());
  // The fixed text has 39 characters, so there is room to spare for an address of the usual 18.
  char expected[96];
  std::snprintf(expected, sizeof expected, "TCP Binary Connection (Address %p) closed",
                static_cast<void*>(connection_.get()));
  std::vector<std::string> lines = recorder.Lines();
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), std::string(expected)));
}

// Makes Initialise fail at one step after another and checks that the timer, the socket and the
// actor are given up again whichever step it was.
TEST_F(TcpBinaryConnectionTest, FailedInitialisationLeavesNothingBehind)
{
  struct Case_t {
    const char* name;
    bool nullPlatform;
    uint32_t timerRefusal;
    // The number of allocations that still succeed, so 0 refuses the timer adapter, 1 the initial
    // state after it and 2 the core side after that.
    int32_t allowedAllocations;  // below 0: none refused
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"no platform connection", true, travo::Good, -1, travo::BadUnexpectedError},
      {"no timer", false, travo::BadOutOfMemory, -1, travo::BadOutOfMemory},
      {"no timer adapter", false, travo::Good, 0, travo::BadOutOfMemory},
      {"no initial state", false, travo::Good, 1, travo::BadOutOfMemory},
      {"no core side", false, travo::Good, 2, travo::BadOutOfMemory},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<FakePlatformConnection_t> platform = Make<FakePlatformConnection_t>();
    IntrusivePtr_t<TcpBinaryConnection_t> connection = Make<TcpBinaryConnection_t>();
    timers_->refuse = c.timerRefusal;
    Status_t status;
    {
      travo_test::RefusingNew_t refusing(c.allowedAllocations);
      status = connection->Initialise(config_, c.nullPlatform ? IntrusivePtr_t<FakePlatformConnection_t>() : platform);
    }
    timers_->refuse = travo::Good;
    EXPECT_EQ(c.expected, status.Value());
    EXPECT_EQ(1u, config_->GetTcpConnectionCount());  // the fixture's own connection
    // The one live timer is that of the fixture's connection, so a timer started by the failed
    // attempt has been deleted.
    EXPECT_TRUE(timers_->Live().size() == 1);
    // A connection that was given the socket must close it once on failing. In the null case this
    // platform was never passed in, so it stays untouched.
    EXPECT_EQ(c.nullPlatform ? 0 : 1, platform->closes);
    EXPECT_FALSE(platform->HasCore());
    // A stopped actor drops what is posted to it, so nothing of it runs later.
    travo::ScopedPtr_t<travo::ActorEvent_t> event(new travo::DataAvailableEvent_t());
    connection->Post(event);
    EXPECT_EQ(0u, pool_->Pending());
  }
}

// Calls the side of the connection that the platform sees, without running the pool, so what comes
// back is the direct answer.
TEST_F(TcpBinaryConnectionTest, CoreSideOnlyPostsAndAnswersStatuses)
{
  travo::ITcpConnectionCore_t* core = platform_->Core();
  ASSERT_NE(nullptr, core);
  EXPECT_EQ(travo::BadNotSupported, core->PlatformOpened().Value());
  EXPECT_EQ(0, core->GetIdentifier());
  IntrusivePtr_t<travo::IPEndpoint_t> endpoint = core->GetEndpoint();
  ASSERT_TRUE(endpoint.is_set());
  EXPECT_EQ(0u, endpoint->GetAddressValue());
  EXPECT_FALSE(endpoint->GetAddressText().is_set());
  // The endpoint is the same object at each call, so a caller may compare or keep it.
  EXPECT_EQ(endpoint.get(), core->GetEndpoint().get());
  {
    // With no allocation allowed the event cannot be made. The failure has to come back as a
    // status, and the queue must stay empty.
    travo_test::RefusingNew_t refusing(0);
    EXPECT_EQ(travo::BadOutOfMemory, core->DataAvailable().Value());
  }
  EXPECT_EQ(0u, pool_->Pending());
}

}  // namespace
