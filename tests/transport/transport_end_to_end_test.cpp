// A client's bytes through the real connection director, connection, channel director
// and secure channel, with the session side and discovery stood in for.
#include <gtest/gtest.h>

#include "core/new_tcp_connection_event.h"
#include "core/post_event.h"
#include "services/find_servers_request_event.h"
#include "services/response_event.h"
#include "tests/support/test_memory.h"
#include "tests/transport/support/transport_test_support.h"
#include "transport/channel_director.h"
#include "transport/connection_director.h"
#include "types/service_fault.h"

using travo::IntrusivePtr_t;
using travo_test::Bytes_t;
using travo_test::FakePlatformConnection_t;
using travo_test::Make;

namespace {

class TransportEndToEndTest : public travo_test::TransportTest {
protected:
  void SetUp() override
  {
    // Both directors are in the configuration before either is initialised, so neither starts with
    // the other missing from it. A failed ASSERT here keeps the test body from running.
    TransportTest::SetUp();
    connections_ = Make<travo::ConnectionDirector_t>();
    channels_ = Make<travo::ChannelDirector_t>();
    // The reference count lives in the object, so a second pointer built from get() shares
    // ownership with the member.
    config_->SetConnectionDirector(IntrusivePtr_t<travo::IActiveObject_t>(connections_.get()));
    config_->SetChannelDirector(IntrusivePtr_t<travo::IActiveObject_t>(channels_.get()));
    ASSERT_EQ(travo::Good, channels_->Initialise(config_).Value());
    ASSERT_EQ(travo::Good, connections_->Initialise(config_).Value());
  }
  void TearDown() override
  {
    channels_->Terminate();
    connections_->Terminate();
    discoveryDirector_->Clear();
    channels_.reset();
    connections_.reset();
    TransportTest::TearDown();
  }

  IntrusivePtr_t<FakePlatformConnection_t> Accept()
  {
    // The test keeps its own reference, so sent bytes and the close count can still be read after
    // the connection has gone.
    IntrusivePtr_t<FakePlatformConnection_t> platform = Make<FakePlatformConnection_t>();
    travo::ScopedPtr_t<travo::NewTcpConnectionEvent_t> event(
        new travo::NewTcpConnectionEvent_t(IntrusivePtr_t<travo::ITcpConnectionPlatform_t>(platform.get())));
    travo::PostEvent(connections_.get(), event);
    Run();
    return platform;
  }
  // The client sends; the network loop reports while bytes wait and the connection asks.
  std::vector<Bytes_t> Exchange(FakePlatformConnection_t& platform, const Bytes_t& bytes)
  {
    // Earlier output is dropped, so the result holds only what these bytes brought about.
    platform.sent.clear();
    platform.Feed(bytes);
    while (!platform.inbound.empty() && platform.ReportReadable()) Run();
    // The loop ends when no bytes wait or the connection stops asking; this last run handles
    // events the final report may have posted.
    Run();
    return travo_test::SplitMessages(platform.sent);
  }
  // Opens a channel on a fresh connection; its id and token.
  void Connect(FakePlatformConnection_t& platform, uint32_t& channelId, uint32_t& tokenId)
  {
    // ASSERT needs a void function, so the ids come back through references. A failed one leaves
    // only this helper, with the caller's ids unchanged.
    ASSERT_EQ(1u, Exchange(platform, travo_test::Hello(8192, 8192)).size());
    std::vector<Bytes_t> answer = Exchange(platform, travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
    ASSERT_EQ(1u, answer.size());
    travo_test::ResponseChunk_t chunk = travo_test::ParseChunk(answer[0]);
    ASSERT_EQ("OPN", chunk.type);
    travo_test::OpenResponseFields_t response = travo_test::ParseOpenResponse(chunk.body);
    channelId = response.channelId;
    tokenId = response.tokenId;
  }
  // What the discovery director does with a request: a fault to the reply-to actor.
  void AnswerDiscovery()
  {
    // A request must already have reached the discovery director, so this comes after an Exchange
    // that sent one.
    travo::FindServersRequestEvent_t* request = discoveryDirector_->Last<travo::FindServersRequestEvent_t>();
    ASSERT_NE(nullptr, request);
    IntrusivePtr_t<travo::ServiceFault_t> fault = Make<travo::ServiceFault_t>();
    // The two ids return by different routes: the request id in the chunk, the handle in the
    // response header inside the body. The first test sends 17 and 99 and expects each in its own
    // place.
    fault->GetRequestId() = request->Request()->GetRequestId();
    fault->GetResponseHeader().GetRequestHandle() = request->Request()->GetRequestHeader().RequestHandle();
    travo::ScopedPtr_t<travo::ResponseEvent_t> answer(new travo::ResponseEvent_t());
    answer->GetResponse() = IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
    // The answer takes the same event path as a real one, and its bytes land in the platform's
    // sent buffer during the run.
    travo::PostEvent(request->ReplyTo().get(), answer);
    Run();
  }

  IntrusivePtr_t<travo::ConnectionDirector_t> connections_;
  IntrusivePtr_t<travo::ChannelDirector_t> channels_;
};

// The client numbers its chunks in one series across message types: the request is 2 and the close
// is 3.
TEST_F(TransportEndToEndTest, ClientOpensAsksAndClosesItsChannel)
{
  IntrusivePtr_t<FakePlatformConnection_t> platform = Accept();
  uint32_t channelId = 0;
  uint32_t tokenId = 0;
  Connect(*platform, channelId, tokenId);
  EXPECT_EQ(channels_->LastChannelId(), channelId);
  EXPECT_EQ(1u, config_->GetSecureChannelCount());

  travo_test::SymmetricChunk_t chunk;
  chunk.channelId = channelId;
  chunk.tokenId = tokenId;
  chunk.sequenceNumber = 2;
  chunk.requestId = 17;
  Bytes_t request = travo_test::WithHeader(travo_test::Fixture("request_findservers.bin"), 99, 0);
  // Nothing is sent yet, because the request is only recorded until the discovery director
  // answers.
  EXPECT_TRUE(Exchange(*platform, travo_test::SymmetricMessage(chunk, request)).empty());
  AnswerDiscovery();
  // The answer did not come through Exchange, so the buffer is read directly. It was cleared
  // before the request, so one message here means one answer.
  std::vector<Bytes_t> answer = travo_test::SplitMessages(platform->sent);
  ASSERT_EQ(1u, answer.size());
  travo_test::ResponseChunk_t response = travo_test::ParseChunk(answer[0]);
  EXPECT_EQ("MSG", response.type);
  EXPECT_EQ('F', response.chunkType);
  EXPECT_EQ(channelId, response.channelId);
  EXPECT_EQ(tokenId, response.tokenId);
  // The server numbers its own messages apart from the client's: the opening answer came first,
  // and this second message carries 1.
  EXPECT_EQ(1u, response.sequenceNumber);
  EXPECT_EQ(17u, response.requestId);
  EXPECT_EQ(99u, travo_test::ParseResponseHeader(response.body).requestHandle);

  chunk.type = "CLO";
  chunk.sequenceNumber = 3;
  // A close gets no reply; its effect is that the server closes the connection and both directors
  // and the configuration forget the channel.
  EXPECT_TRUE(Exchange(*platform, travo_test::SymmetricMessage(chunk, Bytes_t())).empty());
  EXPECT_EQ(1, platform->closes);
  EXPECT_EQ(0u, connections_->ConnectionCount());
  EXPECT_EQ(0u, channels_->UnassignedCount());
  EXPECT_EQ(0u, config_->GetTcpConnectionCount());
  EXPECT_EQ(0u, config_->GetSecureChannelCount());
}

// Losing the connection removes only the connection; the channel stays registered and can be taken
// up by its id from another one.
TEST_F(TransportEndToEndTest, ChannelOutlivesItsConnectionAndIsReconnected)
{
  IntrusivePtr_t<FakePlatformConnection_t> first = Accept();
  uint32_t channelId = 0;
  uint32_t tokenId = 0;
  Connect(*first, channelId, tokenId);
  // The peer goes away.
  first->receiveFailure = travo::BadConnectionClosed;
  // The byte gives the platform something to report; reading it then fails with the status set
  // above.
  first->Feed(Bytes_t(1));
  first->ReportReadable();
  Run();
  EXPECT_EQ(0u, connections_->ConnectionCount());
  EXPECT_EQ(1u, config_->GetSecureChannelCount());

  IntrusivePtr_t<FakePlatformConnection_t> second = Accept();
  // A new connection needs its own hello, even for a channel that already exists.
  ASSERT_EQ(1u, Exchange(*second, travo_test::Hello(8192, 8192)).size());
  // The chunks the client had numbered 2 to 4 went down with the first connection.
  travo_test::OpenChunk_t renew;
  renew.channelId = channelId;
  // The jump to 5 must be accepted, since lost chunks leave a gap in the numbers.
  renew.sequenceNumber = 5;
  renew.requestId = 4;
  std::vector<Bytes_t> answer = Exchange(*second, travo_test::OpenMessage(renew, travo_test::OpenRequestBody(1)));
  ASSERT_EQ(1u, answer.size());
  travo_test::ResponseChunk_t chunk = travo_test::ParseChunk(answer[0]);
  EXPECT_EQ("OPN", chunk.type);
  EXPECT_EQ(4u, chunk.requestId);
  // The server's numbering belongs to the channel and not the connection: this is its second
  // message, so it carries 1.
  EXPECT_EQ(1u, chunk.sequenceNumber);
  uint32_t renewedToken = travo_test::ParseOpenResponse(chunk.body).tokenId;
  EXPECT_NE(tokenId, renewedToken);

  // The channel's messages now come through the second connection.
  travo_test::SymmetricChunk_t request;
  request.channelId = channelId;
  request.tokenId = renewedToken;
  request.sequenceNumber = 6;
  Exchange(*second, travo_test::SymmetricMessage(request, travo_test::Fixture("request_findservers.bin")));
  // The request is left unanswered here; its arrival at the discovery director shows that the
  // channel reads from the new connection.
  EXPECT_EQ(1u, discoveryDirector_->CountOf(42));
}

// However the bytes of one request arrive, it is answered once.
TEST_F(TransportEndToEndTest, OpeningInTwoChunksInOneWriteIsAnsweredOnce)
{
  IntrusivePtr_t<FakePlatformConnection_t> platform = Accept();
  ASSERT_EQ(1u, Exchange(*platform, travo_test::Hello(8192, 8192)).size());
  Bytes_t body = travo_test::OpenRequestBody();
  travo_test::OpenChunk_t first;
  first.chunkType = 'C';
  first.requestId = 3;
  // Both chunks carry request id 3, which ties them together. The halves meet at size / 2, so an
  // odd body of 133 bytes would split into 66 and 67 with none lost.
  Bytes_t bytes = travo_test::OpenMessage(first, Bytes_t(body.begin(), body.begin() + body.size() / 2));
  travo_test::OpenChunk_t last;
  last.sequenceNumber = 2;
  last.requestId = 3;
  Bytes_t final = travo_test::OpenMessage(last, Bytes_t(body.begin() + body.size() / 2, body.end()));
  // Both chunks are fed as one buffer, so the connection has to find the boundary between them
  // itself.
  bytes.insert(bytes.end(), final.begin(), final.end());
  std::vector<Bytes_t> answer = Exchange(*platform, bytes);
  ASSERT_EQ(1u, answer.size());
  travo_test::ResponseChunk_t chunk = travo_test::ParseChunk(answer[0]);
  EXPECT_EQ("OPN", chunk.type);
  EXPECT_EQ(3u, chunk.requestId);
  EXPECT_EQ(travo::Good, travo_test::ParseOpenResponse(chunk.body).header.serviceResult);
  EXPECT_EQ(1u, config_->GetSecureChannelCount());
  EXPECT_EQ(0, platform->closes);
}

// A channel still waiting for the rest of its opening goes with its connection, however
// many of them there are: nothing of them, the gathered bytes least of all, is kept.
TEST_F(TransportEndToEndTest, HalfOpenedChannelsGoWithTheirConnections)
{
  Bytes_t body = travo_test::OpenRequestBody();
  // The padded body is 61440 bytes, 4096 below the 65536 given in the hello, which leaves room for
  // the headers. As a 'C' chunk it is gathered while more is awaited.
  body.resize(60 * 1024, 0x5A);
  travo_test::OpenChunk_t first;
  first.chunkType = 'C';
  Bytes_t half = travo_test::OpenMessage(first, body);
  // The first connection also has the director make its book of places, kept for good.
  for (int i = 0; i <= 1000; ++i) {
    // Round 0 has ended and released its platform by now, so its frees do not count. Rounds 1 to
    // 1000 are measured.
    if (i == 1) travo_test::ResetMemoryStats();
    IntrusivePtr_t<FakePlatformConnection_t> platform = Accept();
    Exchange(*platform, travo_test::Hello(65536, 65536));
    Exchange(*platform, half);
    // The failure is set only after the half opening was delivered, so the channel is already
    // waiting when the connection breaks.
    platform->receiveFailure = travo::BadConnectionClosed;
    Exchange(*platform, Bytes_t(1));
  }
  EXPECT_EQ(0u, connections_->ConnectionCount());
  EXPECT_EQ(0u, channels_->UnassignedCount() + channels_->AssignedCount());
  EXPECT_EQ(0u, config_->GetSecureChannelCount());
  EXPECT_EQ(0u, config_->GetTcpConnectionCount());
  // A timer still live here would mean that a half-opened channel left its timeout behind.
  EXPECT_TRUE(timers_->Live().empty());
  travo_test::MemoryStats_t memory = travo_test::MemoryStats();
  // This keeps the next check from passing on empty counters, where 0 equals 0.
  EXPECT_GT(memory.allocations, 1000u);
  EXPECT_EQ(memory.allocations, memory.frees);
}

// A channel the client closed is gone for good, unlike one that merely lost its connection.
TEST_F(TransportEndToEndTest, ReconnectingToAClosedChannelIsRefused)
{
  IntrusivePtr_t<FakePlatformConnection_t> first = Accept();
  uint32_t channelId = 0;
  uint32_t tokenId = 0;
  Connect(*first, channelId, tokenId);
  travo_test::SymmetricChunk_t close;
  close.channelId = channelId;
  close.type = "CLO";
  Exchange(*first, travo_test::SymmetricMessage(close, Bytes_t()));

  IntrusivePtr_t<FakePlatformConnection_t> second = Accept();
  Exchange(*second, travo_test::Hello(8192, 8192));
  travo_test::OpenChunk_t renew;
  renew.channelId = channelId;
  std::vector<Bytes_t> answer = Exchange(*second, travo_test::OpenMessage(renew, travo_test::OpenRequestBody(1)));
  ASSERT_EQ(1u, answer.size());
  EXPECT_EQ(Bytes_t({'E', 'R', 'R', 'F'}), Bytes_t(answer[0].begin(), answer[0].begin() + 4));
  // The status fills bytes 8 to 11, after the four type bytes checked above and a four-byte size.
  EXPECT_EQ(travo::BadSecureChannelIdInvalid, travo_test::U32(answer[0], 8));
  EXPECT_EQ(1, second->closes);
}

// An opening refused for its security mode is answered with an error message in place of an
// opening response, and neither the channel nor the connection stays registered.
TEST_F(TransportEndToEndTest, RefusedOpeningReachesTheClientAsAnError)
{
  IntrusivePtr_t<FakePlatformConnection_t> platform = Accept();
  ASSERT_EQ(1u, Exchange(*platform, travo_test::Hello(8192, 8192)).size());
  std::vector<Bytes_t> answer =
      Exchange(*platform, travo_test::OpenMessage({}, travo_test::OpenRequestBody(0, 3)));
  ASSERT_EQ(1u, answer.size());
  EXPECT_EQ(16u, answer[0].size());
  EXPECT_EQ(travo::BadSecurityModeRejected, travo_test::U32(answer[0], 8));
  EXPECT_EQ(1, platform->closes);
  EXPECT_EQ(0u, config_->GetSecureChannelCount());
  EXPECT_EQ(0u, config_->GetTcpConnectionCount());
}

}  // namespace
