// Opening and renewing a secure channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "tests/transport/support/secure_channel_fixture.h"

using travo_test::Bytes_t;
using travo_test::OpenChunk_t;

namespace {

class SecureChannelOpenTest : public travo_test::SecureChannelTest {
protected:
  // The channel refused the message: the connection sends the status and the
  // channel is gone, without an answer to the request.
  void ExpectRefused(uint32_t status)
  {
    EXPECT_EQ(status, ErrorSent());
    EXPECT_TRUE(Chunks().empty());
    EXPECT_TRUE(Closed());
    EXPECT_EQ(1u, connection_->CountOf(65));
    EXPECT_EQ(0u, config_->GetSecureChannelCount());
  }
  size_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
  {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  }
};

TEST_F(SecureChannelOpenTest, FirstOpeningIsAnsweredInOneChunk)
{
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(1u, config_->GetSecureChannelCount());
  OpenChunk_t open;
  open.sequenceNumber = 51;
  open.requestId = 9;
  Receive(travo_test::OpenMessage(open, travo_test::OpenRequestBody(0, 1, 1000, 4242)));
  std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
  ASSERT_EQ(1u, chunks.size());
  const travo_test::ResponseChunk_t& chunk = chunks[0];
  EXPECT_EQ("OPN", chunk.type);
  EXPECT_EQ('F', chunk.chunkType);
  EXPECT_EQ(kChannelId, chunk.channelId);
  EXPECT_EQ(travo_test::kNonePolicyUri, chunk.policyUri);
  EXPECT_EQ(0u, chunk.sequenceNumber);
  EXPECT_EQ(9u, chunk.requestId);
  EXPECT_EQ(71u + 8u + chunk.body.size(), chunk.messageSize);
  travo_test::OpenResponseFields_t response = travo_test::ParseOpenResponse(chunk.body);
  EXPECT_EQ(449u, response.header.encodingId);
  EXPECT_EQ(4242u, response.header.requestHandle);
  EXPECT_EQ(travo::Good, response.header.serviceResult);
  EXPECT_EQ(0u, response.serverProtocolVersion);
  EXPECT_EQ(kChannelId, response.channelId);
  EXPECT_NE(0u, response.tokenId);
  EXPECT_EQ(3600000, response.revisedLifetime);
  EXPECT_EQ(-1, response.serverNonceLength);
  EXPECT_EQ(travo::Good, ErrorSent());

  std::vector<std::string> lines = recorder.Lines();
  size_t received = IndexOf(lines, "Channel (ID 77) received OpenSecureChannelRequest (StackRequest ID: 9)");
  size_t opened = IndexOf(lines, "Channel (ID 77) opened");
  size_t sending = IndexOf(lines, "Channel (ID 77) sending Response (StackRequest ID: 9)");
  EXPECT_LT(received, opened);
  EXPECT_LT(opened, sending);
  EXPECT_LT(sending, lines.size());
}

TEST_F(SecureChannelOpenTest, ResponseIsEncodedAsThePeerEncodesIt)
{
  travo::IntrusivePtr_t<travo_test::CapturingActor_t> connection = travo_test::Make<travo_test::CapturingActor_t>();
  travo::IntrusivePtr_t<travo::SecureChannel_t> channel = travo_test::Make<travo::SecureChannel_t>();
  ASSERT_EQ(travo::Good,
            channel->Initialise(config_, travo::IntrusivePtr_t<travo::IActiveObject_t>(connection.get()), 5,
                                travo::PeerLimits_t{8192, 0, 0})
                .Value());
  travo::ScopedPtr_t<travo::MessageReceivedEvent_t> event(new travo::MessageReceivedEvent_t(
      travo_test::BufferOf(travo_test::OpenMessage({}, travo_test::OpenRequestBody()))));
  travo::PostEvent(channel.get(), event);
  Run();
  ASSERT_NE(nullptr, connection->At<travo::MessageReceivedEvent_t>(0));
  Bytes_t body =
      travo_test::ParseChunk(travo_test::UnreadBytes(*connection->At<travo::MessageReceivedEvent_t>(0)->Buffer())).body;
  Bytes_t peer = travo_test::Fixture("response_opensecurechannel.bin");
  ASSERT_EQ(peer.size(), body.size());
  // The two time stamps and the token id are the server's own choice.
  std::copy(peer.begin() + 4, peer.begin() + 12, body.begin() + 4);
  std::copy(peer.begin() + 36, peer.begin() + 48, body.begin() + 36);
  EXPECT_EQ(peer, body);
  channel->Terminate();
  connection->Clear();
  config_->DecrementSecureChannelCount();
}

TEST_F(SecureChannelOpenTest, TokenAndChannelTimersRunForTheRevisedLifetime)
{
  OpenChannel(1, 5000000);
  ASSERT_EQ(2u, timers_->timers.size());
  EXPECT_EQ(5000000u, TokenTimer(0).interval);
  EXPECT_EQ(5000000u, ChannelTimer().interval);
  EXPECT_FALSE(TokenTimer(0).periodic);
  EXPECT_FALSE(ChannelTimer().periodic);
}

TEST_F(SecureChannelOpenTest, RequestedLifetimeIsRevisedIntoTheConfiguredRange)
{
  struct Case_t {
    uint32_t minimum;
    uint32_t maximum;
    uint32_t requested;
    int32_t revised;
  };
  const Case_t kCases[] = {
      {3600000, 86400000, 1000, 3600000},      {3600000, 86400000, 100000000, 86400000},
      {3600000, 86400000, 5000000, 5000000},   {3600000, 86400000, 3600000, 3600000},
      {3600000, 86400000, 86400000, 86400000}, {1000, 2000, 1500, 1500},
      {1000, 2000, 0xFFFFFFFFu, 2000},         {1000, 2000, 0, 1000},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.requested);
    TearDown();
    SetUp();
    config_->SetMinSecureChannelLifetime(c.minimum);
    config_->SetMaxSecureChannelLifetime(c.maximum);
    Receive(travo_test::OpenMessage({}, travo_test::OpenRequestBody(0, 1, c.requested)));
    std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
    ASSERT_EQ(1u, chunks.size());
    EXPECT_EQ(c.revised, travo_test::ParseOpenResponse(chunks[0].body).revisedLifetime);
  }
}

TEST_F(SecureChannelOpenTest, RefusedOpeningsGetAnErrorAndNoAnswer)
{
  std::string longUri = std::string(travo_test::kNonePolicyUri) + std::string(256 - 47, 'x');
  Bytes_t readBody = travo_test::Fixture("request_read.bin");
  Bytes_t cutBody = travo_test::OpenRequestBody();
  cutBody.resize(cutBody.size() - 3);
  struct Case_t {
    const char* name;
    OpenChunk_t chunk;
    Bytes_t body;
    uint32_t status;
  };
  auto with = [](const char* uri, int32_t certificate, int32_t thumbprint) {
    OpenChunk_t chunk;
    chunk.policyUri = uri;
    chunk.certificateLength = certificate;
    chunk.thumbprintLength = thumbprint;
    return chunk;
  };
  const Case_t kCases[] = {
      {"policy uri of 256 bytes", with(longUri.c_str(), -1, -1), travo_test::OpenRequestBody(),
       travo::BadSecurityPolicyRejected},
      {"unknown policy", with("http://example.org/policy", -1, -1), travo_test::OpenRequestBody(),
       travo::BadSecurityPolicyRejected},
      {"null policy", with(nullptr, -1, -1), travo_test::OpenRequestBody(), travo::BadSecurityPolicyRejected},
      {"empty policy", with("", -1, -1), travo_test::OpenRequestBody(), travo::BadSecurityPolicyRejected},
      {"policy that signs", with(travo_test::kBasic256PolicyUri, -1, -1), travo_test::OpenRequestBody(),
       travo::BadSecurityChecksFailed},
      {"sender certificate", with(travo_test::kNonePolicyUri, 1, -1), travo_test::OpenRequestBody(),
       travo::BadSecurityChecksFailed},
      {"receiver thumbprint", with(travo_test::kNonePolicyUri, -1, 1), travo_test::OpenRequestBody(),
       travo::BadSecurityChecksFailed},
      {"mode sign", OpenChunk_t(), travo_test::OpenRequestBody(0, 2), travo::BadSecurityModeRejected},
      {"mode sign and encrypt", OpenChunk_t(), travo_test::OpenRequestBody(0, 3), travo::BadSecurityModeRejected},
      {"mode invalid", OpenChunk_t(), travo_test::OpenRequestBody(0, 0), travo::BadSecurityModeRejected},
      {"renew on a new channel", OpenChunk_t(), travo_test::OpenRequestBody(1), travo::BadRequestTypeInvalid},
      // The decoder already refuses a request type that does not exist.
      {"unknown request type", OpenChunk_t(), travo_test::OpenRequestBody(2), travo::BadDecodingError},
      {"another request", OpenChunk_t(), readBody, travo::BadDecodingError},
      {"cut request", OpenChunk_t(), cutBody, travo::BadDecodingError},
      {"no request", OpenChunk_t(), Bytes_t(), travo::BadDecodingError},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    travo_test::TraceRecorder_t recorder;
    Receive(travo_test::OpenMessage(c.chunk, c.body));
    ExpectRefused(c.status);
    // Refusing a request type is not a fault of the server's own.
    EXPECT_EQ(c.status == travo::BadRequestTypeInvalid ? 0u : 1u, recorder.CountReports(c.status));
  }
}

TEST_F(SecureChannelOpenTest, EmptyCertificateFieldsPassLikeNullOnes)
{
  OpenChunk_t open;
  open.certificateLength = 0;
  open.thumbprintLength = 0;
  Receive(travo_test::OpenMessage(open, travo_test::OpenRequestBody()));
  EXPECT_EQ(1u, Chunks().size());
  EXPECT_EQ(travo::Good, ErrorSent());
}

TEST_F(SecureChannelOpenTest, MalformedHeadersAreRefused)
{
  Bytes_t open = travo_test::OpenMessage({}, travo_test::OpenRequestBody());
  Bytes_t badChunk = open;
  badChunk[3] = 'X';
  Bytes_t hello = open;
  hello[0] = 'H';
  hello[1] = 'E';
  hello[2] = 'L';
  Bytes_t shortHeader(open.begin(), open.begin() + 10);
  // A policy URI of 47 bytes announced, two of them there.
  Bytes_t cutUri = travo_test::Message("OPN", 'F', Bytes_t({0, 0, 0, 0, 47, 0, 0, 0, 'h', 't'}));
  struct Case_t {
    const char* name;
    Bytes_t bytes;
    uint32_t status;
  };
  const Case_t kCases[] = {
      {"chunk letter", badChunk, travo::BadTcpMessageTypeInvalid},
      {"message type", hello, travo::BadTcpMessageTypeInvalid},
      {"short header", shortHeader, travo::BadDecodingError},
      {"policy uri longer than the message", cutUri, travo::BadDecodingError},
      {"message before opening", travo_test::SymmetricMessage({kChannelId, 1}, Bytes_t(8)),
       travo::BadSecurityChecksFailed},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Receive(c.bytes);
    ExpectRefused(c.status);
  }
}

TEST_F(SecureChannelOpenTest, CloseBeforeOpeningClosesSilently)
{
  travo_test::TraceRecorder_t recorder;
  Receive(travo_test::SymmetricMessage({kChannelId, 0, 1, 1, 'F', "CLO"}, Bytes_t()));
  EXPECT_EQ(travo::Good, ErrorSent());
  EXPECT_TRUE(Closed());
  EXPECT_EQ(std::vector<uint32_t>{65}, connection_->Ids());
  std::vector<std::string> lines = recorder.Lines();
  EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "Channel (ID 77) received CloseSecureChannelRequest"));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Channel (ID 77) closed"));
}

TEST_F(SecureChannelOpenTest, RenewalIssuesTheNextTokenAndKeepsSequenceNumbersRunning)
{
  travo_test::TraceRecorder_t recorder;
  uint32_t firstToken = OpenChannel(51);
  OpenChunk_t renew;
  renew.channelId = kChannelId;
  renew.sequenceNumber = 52;
  renew.requestId = 3;
  Receive(travo_test::OpenMessage(renew, travo_test::OpenRequestBody(1, 1, 100000000)));
  std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
  ASSERT_EQ(1u, chunks.size());
  EXPECT_EQ(1u, chunks[0].sequenceNumber);
  EXPECT_EQ(3u, chunks[0].requestId);
  travo_test::OpenResponseFields_t response = travo_test::ParseOpenResponse(chunks[0].body);
  EXPECT_NE(firstToken, response.tokenId);
  EXPECT_EQ(86400000, response.revisedLifetime);
  std::vector<std::string> lines = recorder.Lines();
  EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "Channel (ID 77) opened"));
  // The channel timer keeps the first length and is only restarted; the renewal
  // has a token timer of its own.
  ASSERT_EQ(3u, timers_->timers.size());
  EXPECT_EQ(3600000u, ChannelTimer().interval);
  EXPECT_EQ(86400000u, TokenTimer(1).interval);
  EXPECT_GE(ChannelTimer().restarts, 2);
}

TEST_F(SecureChannelOpenTest, SecondUnusedRenewalReplacesTheFirst)
{
  uint32_t firstToken = OpenChannel(1);
  OpenChunk_t renew;
  renew.channelId = kChannelId;
  renew.sequenceNumber = 2;
  Receive(travo_test::OpenMessage(renew, travo_test::OpenRequestBody(1)));
  renew.sequenceNumber = 3;
  Receive(travo_test::OpenMessage(renew, travo_test::OpenRequestBody(1)));
  std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
  ASSERT_EQ(2u, chunks.size());
  EXPECT_NE(firstToken, travo_test::ParseOpenResponse(chunks[1].body).tokenId);
  // The first renewal's timer went with it; the first token's still runs.
  ASSERT_EQ(4u, timers_->timers.size());
  EXPECT_FALSE(TokenTimer(0).deleted);
  EXPECT_TRUE(TokenTimer(1).deleted);
  EXPECT_FALSE(TokenTimer(2).deleted);
}

TEST_F(SecureChannelOpenTest, RefusedRenewalsCloseTheChannel)
{
  struct Case_t {
    const char* name;
    uint32_t channelId;
    uint32_t sequenceNumber;
    int32_t requestType;
    const char* policyUri;
    uint32_t status;
  };
  const Case_t kCases[] = {
      {"issue on an open channel", kChannelId, 2, 0, travo_test::kNonePolicyUri, travo::BadRequestTypeInvalid},
      {"sequence number repeated", kChannelId, 1, 1, travo_test::kNonePolicyUri, travo::BadSequenceNumberInvalid},
      {"sequence number skipped", kChannelId, 3, 1, travo_test::kNonePolicyUri, travo::BadSequenceNumberInvalid},
      {"another channel id", kChannelId + 1, 2, 1, travo_test::kNonePolicyUri, travo::BadSecureChannelIdInvalid},
      {"another policy", kChannelId, 2, 1, travo_test::kBasic256PolicyUri, travo::BadSecurityChecksFailed},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    OpenChannel(1);
    OpenChunk_t renew;
    renew.channelId = c.channelId;
    renew.sequenceNumber = c.sequenceNumber;
    renew.policyUri = c.policyUri;
    Receive(travo_test::OpenMessage(renew, travo_test::OpenRequestBody(c.requestType)));
    ExpectRefused(c.status);
  }
}

// Both chunks of one opening carry its request id; a chunk of another one is refused,
// since the two cannot be told apart once joined.
TEST_F(SecureChannelOpenTest, OpeningInTwoChunksIsAnsweredOnceAndAChunkOfAnotherIsRefused)
{
  for (uint32_t lastRequestId : {1u, 8u}) {
    SCOPED_TRACE(lastRequestId);
    TearDown();
    SetUp();
    Bytes_t body = travo_test::OpenRequestBody();
    size_t half = body.size() / 2;
    OpenChunk_t first;
    first.chunkType = 'C';
    first.requestId = 1;
    Receive(travo_test::OpenMessage(first, Bytes_t(body.begin(), body.begin() + half)));
    EXPECT_TRUE(Chunks().empty());
    OpenChunk_t last;
    last.sequenceNumber = 2;
    last.requestId = lastRequestId;
    Receive(travo_test::OpenMessage(last, Bytes_t(body.begin() + half, body.end())));
    if (lastRequestId != 1) {
      ExpectRefused(travo::BadTcpMessageTypeInvalid);
      continue;
    }
    std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
    ASSERT_EQ(1u, chunks.size());
    EXPECT_EQ(1u, chunks[0].requestId);
  }
}

TEST_F(SecureChannelOpenTest, AbortedOpeningIsForgotten)
{
  Bytes_t body = travo_test::OpenRequestBody();
  OpenChunk_t first;
  first.chunkType = 'C';
  Receive(travo_test::OpenMessage(first, Bytes_t(body.begin(), body.begin() + 10)));
  OpenChunk_t abort;
  abort.chunkType = 'A';
  abort.sequenceNumber = 2;
  Receive(travo_test::OpenMessage(abort, Bytes_t(8, 0)));
  EXPECT_TRUE(Chunks().empty());
  EXPECT_FALSE(Closed());
  // Still waiting to be opened: a whole opening now works on its own.
  OpenChunk_t whole;
  whole.sequenceNumber = 3;
  Receive(travo_test::OpenMessage(whole, body));
  EXPECT_EQ(1u, Chunks().size());
}

TEST_F(SecureChannelOpenTest, GatheredOpeningBeyondTheMessageSizeIsRefused)
{
  config_->SetMaxMessageSize(40);
  Bytes_t body = travo_test::OpenRequestBody();
  OpenChunk_t first;
  first.chunkType = 'C';
  Receive(travo_test::OpenMessage(first, Bytes_t(body.begin(), body.begin() + 30)));
  EXPECT_FALSE(Closed());
  OpenChunk_t last;
  last.sequenceNumber = 2;
  Receive(travo_test::OpenMessage(last, Bytes_t(body.begin() + 30, body.end())));
  ExpectRefused(travo::BadTcpMessageTooLarge);
}

TEST_F(SecureChannelOpenTest, ResponseLargerThanTheClientsBufferGoesInChunks)
{
  TearDown();
  sendBufferSize_ = 100;
  SetUp();
  OpenChunk_t open;
  open.requestId = 5;
  Receive(travo_test::OpenMessage(open, travo_test::OpenRequestBody()));
  std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
  ASSERT_GE(chunks.size(), 2u);
  Bytes_t body;
  for (size_t i = 0; i < chunks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i + 1 < chunks.size() ? 'C' : 'F', chunks[i].chunkType);
    EXPECT_LE(chunks[i].messageSize, 99u);
    EXPECT_EQ(i, chunks[i].sequenceNumber);
    EXPECT_EQ(5u, chunks[i].requestId);
    EXPECT_EQ(travo_test::kNonePolicyUri, chunks[i].policyUri);
    body.insert(body.end(), chunks[i].body.begin(), chunks[i].body.end());
  }
  EXPECT_EQ(100u - 71u - 9u, chunks[0].body.size());
  EXPECT_EQ(kChannelId, travo_test::ParseOpenResponse(body).channelId);
}

TEST_F(SecureChannelOpenTest, ClientBufferWithoutRoomForAnyBodyIsRefused)
{
  struct Case_t {
    uint32_t sendBufferSize;
    uint32_t maxStringLength;
    uint32_t status;
  };
  const Case_t kCases[] = {
      {80, 4096, travo::BadTcpMessageTooLarge},
      {0, 4096, travo::BadTcpMessageTooLarge},
      // The policy URI of None does not fit a limit of its own length.
      {8192, 47, travo::BadInvalidArgument},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.sendBufferSize);
    TearDown();
    sendBufferSize_ = c.sendBufferSize;
    SetUp();
    config_->SetMaxStringLength(c.maxStringLength);
    Receive(travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
    ExpectRefused(c.status);
  }
  sendBufferSize_ = 8192;
}

TEST_F(SecureChannelOpenTest, OutOfMemoryLeavesTheChannelWaiting)
{
  travo::ScopedPtr_t<travo::MessageReceivedEvent_t> event(new travo::MessageReceivedEvent_t(
      travo_test::BufferOf(travo_test::OpenMessage({}, travo_test::OpenRequestBody()))));
  travo::PostEvent(channel_.get(), event);
  {
    // The request object cannot be made.
    travo_test::RefusingNew_t refusing(0);
    Run();
  }
  EXPECT_EQ(travo::Good, ErrorSent());
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(Chunks().empty());
  OpenChunk_t again;
  again.sequenceNumber = 2;
  Receive(travo_test::OpenMessage(again, travo_test::OpenRequestBody()));
  EXPECT_EQ(1u, Chunks().size());
}

}  // namespace
