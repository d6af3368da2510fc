// The symmetric traffic of an open channel: checks of every chunk, gathering, and the
// cutting of responses into chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encoding/storage_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "services/find_servers_request_event.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/transport/support/fake_platform_connection.h"
#include "tests/transport/support/secure_channel_fixture.h"
#include "transport/outgoing_stream.h"
#include "types/string.h"

using travo_test::Bytes_t;
using travo_test::SymmetricChunk_t;

namespace {

// Drives the channel with hand-built symmetric chunks. Send passes a whole request, SendPart a
// slice of it, and the tests then look at what the discovery director received, what went back to
// the connection, and whether the channel closed. Sequence numbers continue from the one given to
// OpenChannel, so after OpenChannel(1) the first chunk has to carry 2.
class SecureChannelChunksTest : public travo_test::SecureChannelTest {
protected:
  void SetUp() override
  {
    SecureChannelTest::SetUp();
    request_ = travo_test::Fixture("request_findservers.bin");
  }
  // A whole request in one chunk; the discovery director receives what passes.
  void Send(uint32_t tokenId, uint32_t sequenceNumber, uint32_t requestId = 2, uint32_t channelId = kChannelId)
  {
    SymmetricChunk_t chunk;
    chunk.channelId = channelId;
    chunk.tokenId = tokenId;
    chunk.sequenceNumber = sequenceNumber;
    chunk.requestId = requestId;
    Receive(travo_test::SymmetricMessage(chunk, request_));
  }
  // Bytes from..to of the request as one chunk of it.
  void SendPart(uint32_t tokenId, uint32_t sequenceNumber, char chunkType, size_t from, size_t to,
                uint32_t requestId = 2)
  {
    SymmetricChunk_t chunk;
    chunk.channelId = kChannelId;
    chunk.tokenId = tokenId;
    chunk.sequenceNumber = sequenceNumber;
    chunk.requestId = requestId;
    chunk.chunkType = chunkType;
    // The end is exclusive, so consecutive parts share a boundary: 0 to 10 sends bytes 0 through
    // 9, and the next part starts from 10.
    Receive(travo_test::SymmetricMessage(chunk, Bytes_t(request_.begin() + from, request_.begin() + to)));
  }
  // Stays at 0 both while a request is still being gathered and when it was refused, so tests that
  // expect a refusal check the closing as well.
  size_t Delivered() { return discoveryDirector_->CountOf(42); }
  // A refusal has three effects that must come together: the status is sent, the channel closes,
  // and the configuration no longer counts it among its open channels.
  void ExpectClosedWith(uint32_t status)
  {
    EXPECT_EQ(status, ErrorSent());
    EXPECT_TRUE(Closed());
    EXPECT_EQ(0u, config_->GetSecureChannelCount());
  }

  Bytes_t request_;
};

TEST_F(SecureChannelChunksTest, SequenceNumbersMustFollowOneAnother)
{
  struct Case_t {
    uint32_t last;
    uint32_t next;
    bool accepted;
  };
  // A step of exactly one is accepted. The one exception is the wrap: from 4294966272 (2^32 -
  // 1024) upwards the next number may also be anything below 1024. So 4294966272 then 1023 passes,
  // 1024 is one too high, and 4294966271 then 5 fails because the last number is one short of the
  // wrap range.
  const Case_t kCases[] = {
      {51, 52, true},           {51, 53, false},          {51, 51, false},
      {51, 50, false},          {4294967000u, 5, true},   {4294966272u, 1023, true},
      {4294966272u, 1024, false}, {4294966271u, 5, false}, {4294967295u, 0, true},
      {4294967294u, 4294967295u, true},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.last << " then " << c.next);
    // The framework has already run SetUp before the body, so a looping test tears that fixture
    // down first and builds a fresh one for the case. The last one is left for the framework's own
    // TearDown.
    TearDown();
    SetUp();
    // The opening itself uses up the case's last number, which puts the channel next to the wrap
    // without sending billions of chunks.
    uint32_t token = OpenChannel(c.last);
    Send(token, c.next);
    if (c.accepted) {
      EXPECT_EQ(1u, Delivered());
      EXPECT_FALSE(Closed());
    } else {
      EXPECT_EQ(0u, Delivered());
      ExpectClosedWith(travo::BadSequenceNumberInvalid);
    }
  }
}

TEST_F(SecureChannelChunksTest, EachChunkMustNameThisChannelAndAToken)
{
  struct Case_t {
    const char* name;
    uint32_t channelId;
    // An offset rather than a token id, because the real id is only known once the channel is
    // open.
    uint32_t tokenDelta;
    uint32_t status;
  };
  const Case_t kCases[] = {
      {"another channel", kChannelId + 1, 0, travo::BadSecureChannelIdInvalid},
      {"unknown token", kChannelId, 5, travo::BadSecureChannelTokenUnknown},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    uint32_t token = OpenChannel(1);
    // Sequence number 2 correctly follows the opening's 1, so only the channel id or the token can
    // be the cause of the refusal.
    Send(token + c.tokenDelta, 2, 2, c.channelId);
    EXPECT_EQ(0u, Delivered());
    ExpectClosedWith(c.status);
  }
}

TEST_F(SecureChannelChunksTest, RenewedTokenTakesOverWhenTheClientFirstUsesIt)
{
  uint32_t oldToken = OpenChannel(1);
  travo_test::OpenChunk_t renew;
  renew.channelId = kChannelId;
  // A renewal takes its number from the same sequence as the symmetric chunks, which is why the
  // traffic below goes on with 3.
  renew.sequenceNumber = 2;
  Receive(travo_test::OpenMessage(renew, travo_test::OpenRequestBody(1)));
  // A missing response makes at() throw, which fails the test here instead of reading a token that
  // is not there.
  uint32_t newToken = travo_test::ParseOpenResponse(Chunks().at(0).body).tokenId;
  ASSERT_NE(oldToken, newToken);  // drawn at random, never the old one
  // Drops the renewal's own response, so that the counts below see nothing but the answers.
  connection_->Clear();

  // Before the switch both are taken, and the server still writes the old one.
  Send(oldToken, 3, 30);
  Answer(30);
  ASSERT_EQ(1u, Chunks().size());
  EXPECT_EQ(oldToken, Chunks()[0].tokenId);
  connection_->Clear();
  // The first chunk under the new token is what makes the switch: the answer to it already carries
  // the new token, where the answer to request 30 still had the old one.
  Send(newToken, 4, 40);
  Answer(40);
  ASSERT_EQ(1u, Chunks().size());
  EXPECT_EQ(newToken, Chunks()[0].tokenId);
  EXPECT_EQ(2u, Delivered());
  // The old token's timer went with it.
  EXPECT_TRUE(TokenTimer(0).deleted);
  // 5 is the number due next, so the refusal can only be about the token, which was still accepted
  // before the new one was used.
  Send(oldToken, 5);
  ExpectClosedWith(travo::BadSecureChannelTokenUnknown);
}

TEST_F(SecureChannelChunksTest, ExpiredTokenIsReplacedByAnUnexpiredRenewal)
{
  uint32_t oldToken = OpenChannel(1);
  travo_test::OpenChunk_t renew;
  renew.channelId = kChannelId;
  renew.sequenceNumber = 2;
  Receive(travo_test::OpenMessage(renew, travo_test::OpenRequestBody(1)));
  uint32_t newToken = travo_test::ParseOpenResponse(Chunks().back().body).tokenId;
  // The old token runs out before any chunk has used the new one. The renewal must still be
  // accepted on its first use afterwards, and the old token must not come back.
  ASSERT_TRUE(timers_->Fire(TokenTimer(0)));
  Send(newToken, 3);
  EXPECT_EQ(1u, Delivered());
  Send(oldToken, 4);
  ExpectClosedWith(travo::BadSecureChannelTokenUnknown);
}

TEST_F(SecureChannelChunksTest, ExpiredTokenWithoutRenewalRefusesEveryChunk)
{
  uint32_t token = OpenChannel(1);
  // Firing the timer by hand stands for the token's lifetime passing. The chunk sent next has the
  // right token id and the right number, and is refused only because that lifetime is over.
  ASSERT_TRUE(timers_->Fire(TokenTimer(0)));
  Send(token, 2);
  EXPECT_EQ(0u, Delivered());
  ExpectClosedWith(travo::BadSecureChannelTokenUnknown);
}

TEST_F(SecureChannelChunksTest, RequestInThreeChunksIsDecodedOnceWithItsRequestId)
{
  uint32_t token = OpenChannel(1);
  size_t third = request_.size() / 3;
  // The division rounds down, so the last part runs to the end of the request and picks up the
  // remainder.
  const Bytes_t kParts[] = {Bytes_t(request_.begin(), request_.begin() + third),
                            Bytes_t(request_.begin() + third, request_.begin() + 2 * third),
                            Bytes_t(request_.begin() + 2 * third, request_.end())};
  const char kTypes[] = {'C', 'C', 'F'};
  for (int i = 0; i < 3; ++i) {
    // Checked ahead of each chunk, so the second and third rounds prove that the 'C' chunks sent
    // so far delivered nothing by themselves.
    EXPECT_EQ(0u, Delivered());
    SymmetricChunk_t chunk;
    chunk.channelId = kChannelId;
    chunk.tokenId = token;
    chunk.sequenceNumber = 2 + i;
    chunk.requestId = 102;
    chunk.chunkType = kTypes[i];
    Receive(travo_test::SymmetricMessage(chunk, kParts[i]));
  }
  ASSERT_EQ(1u, Delivered());
  travo::FindServersRequestEvent_t* event = discoveryDirector_->At<travo::FindServersRequestEvent_t>(0);
  ASSERT_NE(nullptr, event);
  // 102 was given only in the chunks' headers, so finding it here shows that the id is carried
  // from there to the decoded request.
  EXPECT_EQ(102u, event->Request()->GetRequestId());
}

TEST_F(SecureChannelChunksTest, EveryChunkOfARequestIsChecked)
{
  uint32_t token = OpenChannel(1);
  // The first chunk keeps the struct's default sequence number, which has to be 2 to follow the
  // opening. The final chunk then skips 3, and must be refused even though a good chunk of the
  // same request came before it.
  SymmetricChunk_t chunk;
  chunk.channelId = kChannelId;
  chunk.tokenId = token;
  chunk.chunkType = 'C';
  Receive(travo_test::SymmetricMessage(chunk, Bytes_t(request_.begin(), request_.begin() + 10)));
  chunk.sequenceNumber = 4;
  Receive(travo_test::SymmetricMessage(chunk, Bytes_t(request_.begin() + 10, request_.end())));
  ExpectClosedWith(travo::BadSequenceNumberInvalid);
}

// Chunks of two requests would be joined into one and answered under the wrong id.
TEST_F(SecureChannelChunksTest, ChunkOfAnotherRequestIsRefused)
{
  // An abort is no exception: under id 8 it does not discard what was gathered for request 7 but
  // closes the channel, as the other two chunk types do.
  const char kFollowers[] = {'C', 'F', 'A'};
  for (char follower : kFollowers) {
    SCOPED_TRACE(follower);
    TearDown();
    SetUp();
    uint32_t token = OpenChannel(1);
    SendPart(token, 2, 'C', 0, 10, 7);
    SendPart(token, 3, follower, 10, request_.size(), 8);
    EXPECT_EQ(0u, Delivered());
    ExpectClosedWith(travo::BadTcpMessageTypeInvalid);
  }
}

// The chunk count the server announced holds for every request; 0 announces none.
TEST_F(SecureChannelChunksTest, RequestBeyondTheChunkCountIsRefused)
{
  struct Case_t {
    uint32_t maxChunkCount;
    uint32_t chunks;
    bool accepted;
  };
  // The final chunk counts towards the limit as well: with at most 3, two 'C' and an 'F' pass,
  // while three 'C' and an 'F' do not. With a limit of 1 a request has to fit in its final chunk.
  const Case_t kCases[] = {{0, 5, true}, {3, 3, true}, {3, 4, false}, {1, 1, true}, {1, 2, false}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.chunks << " chunks, at most " << c.maxChunkCount);
    TearDown();
    SetUp();
    config_->SetMaxChunkCount(c.maxChunkCount);
    uint32_t token = OpenChannel(1);
    // Rounded down; the last chunk takes whatever is left. For 3 chunks the parts start at 0,
    // piece and 2 * piece and carry sequence numbers 2, 3 and 4.
    size_t piece = request_.size() / c.chunks;
    for (uint32_t i = 0; i < c.chunks; ++i) {
      bool last = i + 1 == c.chunks;
      SendPart(token, 2 + i, last ? 'F' : 'C', i * piece, last ? request_.size() : (i + 1) * piece);
    }
    if (c.accepted) {
      EXPECT_EQ(1u, Delivered());
      EXPECT_FALSE(Closed());
    } else {
      EXPECT_EQ(0u, Delivered());
      ExpectClosedWith(travo::BadTcpMessageTooLarge);
    }
  }
}

TEST_F(SecureChannelChunksTest, AbortDiscardsWhatWasGathered)
{
  uint32_t token = OpenChannel(1);
  SymmetricChunk_t chunk;
  chunk.channelId = kChannelId;
  chunk.tokenId = token;
  chunk.chunkType = 'C';
  Receive(travo_test::SymmetricMessage(chunk, Bytes_t(request_.begin(), request_.begin() + 10)));
  chunk.sequenceNumber = 3;
  chunk.chunkType = 'A';
  // An abort's body is not request data: it holds a status code followed by a reason text.
  Bytes_t reason;
  travo_test::PutU32(reason, travo::BadTimeout);
  travo_test::PutString(reason, "given up");
  Receive(travo_test::SymmetricMessage(chunk, reason));
  EXPECT_FALSE(Closed());
  // The abort used up number 3, so the next chunk is 4. Had the 10 gathered bytes been kept, they
  // would stand in front of this request and spoil its decoding.
  Send(token, 4);
  EXPECT_EQ(1u, Delivered());
  EXPECT_FALSE(Closed());
}

TEST_F(SecureChannelChunksTest, GatheredRequestIsLimitedToTheMessageSize)
{
  // One byte less than the request, so the same bytes that pass as a single final chunk are one
  // too many when they are gathered from two.
  config_->SetMaxMessageSize(static_cast<uint32_t>(request_.size()) - 1);
  uint32_t token = OpenChannel(1);
  // One final chunk is not measured against the limit.
  Send(token, 2);
  EXPECT_EQ(1u, Delivered());
  SymmetricChunk_t chunk;
  chunk.channelId = kChannelId;
  chunk.tokenId = token;
  chunk.sequenceNumber = 3;
  chunk.chunkType = 'C';
  Receive(travo_test::SymmetricMessage(chunk, Bytes_t(request_.begin(), request_.begin() + 10)));
  EXPECT_FALSE(Closed());
  chunk.sequenceNumber = 4;
  chunk.chunkType = 'F';
  // The 10 bytes before were within the limit; with these the total reaches the full request, one
  // byte above it, and the refusal falls on this chunk.
  Receive(travo_test::SymmetricMessage(chunk, Bytes_t(request_.begin() + 10, request_.end())));
  ExpectClosedWith(travo::BadTcpMessageTooLarge);
}

TEST_F(SecureChannelChunksTest, ManyChunksNeverGatherMoreThanTheLimit)
{
  config_->SetMaxMessageSize(64 * 1024);
  uint32_t token = OpenChannel(1);
  SymmetricChunk_t chunk;
  chunk.channelId = kChannelId;
  chunk.tokenId = token;
  chunk.chunkType = 'C';
  // Reset after the opening, so that what the opening allocated does not count in the check at the
  // end.
  travo_test::ResetMemoryStats();
  uint32_t sequenceNumber = 2;
  // The bound of 100 only ends the loop if the limit fails to close the channel.
  while (!Closed() && sequenceNumber < 100) {
    chunk.sequenceNumber = sequenceNumber++;
    Receive(travo_test::SymmetricMessage(chunk, Bytes_t(8000, 0x55)));
  }
  // Eight chunks make 64000 bytes and fit into 65536; the ninth would make 72000 and closes the
  // channel. Starting from 2 and counting up once per chunk, the number ends at 11.
  EXPECT_EQ(2u + 9u, sequenceNumber);
  ExpectClosedWith(travo::BadTcpMessageTooLarge);
  // Looks at the largest single allocation, so a gathering buffer that grew past the limit in one
  // step would show even if the bytes stored in it stayed below.
  EXPECT_LE(travo_test::MemoryStats().largestRequest, 64u * 1024u);
}

TEST_F(SecureChannelChunksTest, CloseMessageClosesWithoutAnswer)
{
  uint32_t token = OpenChannel(1);
  // Has to exist before the message is received, since the trace line checked below is written
  // while the channel handles it.
  travo_test::TraceRecorder_t recorder;
  SymmetricChunk_t chunk;
  chunk.channelId = kChannelId;
  chunk.tokenId = token + 1000;  // neither token nor sequence header is looked at
  chunk.sequenceNumber = 999;
  chunk.type = "CLO";
  Receive(travo_test::SymmetricMessage(chunk, Bytes_t()));
  EXPECT_EQ(travo::Good, ErrorSent());
  EXPECT_TRUE(Closed());
  // The whole list is compared, so a response chunk or a second notice to the connection would
  // fail here too.
  EXPECT_EQ(std::vector<uint32_t>{65}, connection_->Ids());
  std::vector<std::string> lines = recorder.Lines();
  // The text is matched literally, including 77 as the channel's id: a change to the fixture's id
  // or to the trace wording has to be followed here.
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Channel (ID 77) received CloseSecureChannelRequest"));
}

TEST_F(SecureChannelChunksTest, CloseFromAnotherChannelIdIsRefused)
{
  OpenChannel(1);
  SymmetricChunk_t chunk;
  // Unlike the token and the sequence header, the channel id is checked on a close message too.
  chunk.channelId = kChannelId + 1;
  chunk.type = "CLO";
  Receive(travo_test::SymmetricMessage(chunk, Bytes_t()));
  ExpectClosedWith(travo::BadSecureChannelIdInvalid);
}

// A fault whose encoding is exactly this long: encoding id and an empty header take 28
// bytes, each string of the header's string table 4 more than its text.
travo::IntrusivePtr_t<travo::ServiceFault_t> FaultOfSize(uint32_t encodedSize, uint32_t requestId)
{
  travo::IntrusivePtr_t<travo::ServiceFault_t> fault = travo_test::Make<travo::ServiceFault_t>();
  fault->GetRequestId() = requestId;
  std::vector<std::string> texts;
  // Fills the size with strings of up to 4000 characters, 4004 bytes encoded. For 20000 the rest
  // is 19972: four full strings take 16016, and a fifth of 3952 characters takes the last 3956. A
  // rest of 1 to 3 bytes cannot be expressed, because a string needs 4 for its length alone, so
  // sizes have to be chosen to avoid that.
  for (uint32_t remaining = encodedSize - 28; remaining > 0;) {
    uint32_t length = std::min<uint32_t>(4000, remaining - 4);
    texts.push_back(std::string(length, 's'));
    remaining -= 4 + length;
  }
  travo::ArrayUA_t<travo::String_t>& table = fault->GetResponseHeader().GetStringTable();
  table.Initialise(static_cast<int32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    table[i] = travo_test::Make<travo::String_t>();
    table[i]->CopyFrom(texts[i].c_str());
  }
  return fault;
}

TEST_F(SecureChannelChunksTest, ResponseIsCutToTheClientsReceiveBuffer)
{
  OpenChannel(1);
  travo::ResponseEvent_t* event = new travo::ResponseEvent_t();
  event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(FaultOfSize(20000, 61).get());
  Post(event);
  std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
  ASSERT_EQ(3u, chunks.size());
  // Two full bodies carry 16334 of the 20000 bytes and leave 3666. With the 24 bytes in front of
  // the body a full chunk is 8191 long, which stays within the client's 8192-byte buffer.
  const uint32_t kBodies[] = {8167, 8167, 3666};
  const char kTypes[] = {'C', 'C', 'F'};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ("MSG", chunks[i].type);
    EXPECT_EQ(kTypes[i], chunks[i].chunkType);
    EXPECT_EQ(kBodies[i], chunks[i].body.size());
    EXPECT_EQ(24u + kBodies[i], chunks[i].messageSize);
    EXPECT_EQ(61u, chunks[i].requestId);
    EXPECT_EQ(kChannelId, chunks[i].channelId);
    // The opening's response had number 0.
    EXPECT_EQ(i + 1, chunks[i].sequenceNumber);
  }
}

// Responses one after another go out exactly as each encodes, the small ones after a
// larger one included: nothing a response before left behind goes out with the next.
TEST_F(SecureChannelChunksTest, EachResponseGoesOutAsItEncodesWhateverCameBeforeIt)
{
  OpenChannel(1);
  // The order matters: 20000 takes three chunks and 70000 takes nine, and each is followed by a
  // response of 100 bytes that would expose anything left over from it.
  const uint32_t kSizes[] = {300, 20000, 100, 70000, 100, 100};
  uint32_t requestId = 61;
  for (uint32_t size : kSizes) {
    SCOPED_TRACE(size);
    connection_->Clear();
    travo::IntrusivePtr_t<travo::ServiceFault_t> fault = FaultOfSize(size, requestId);
    // Encoded separately into a fresh buffer, so the comparison does not depend on any storage the
    // channel uses again between responses.
    travo::StorageBuffer_t expected;
    ASSERT_EQ(travo::Good, expected.Allocate(size + 64).Value());
    travo::UABinaryCodec_t codec;
    ASSERT_EQ(travo::Good, codec.Encode(*fault, expected).Value());
    travo::ResponseEvent_t* event = new travo::ResponseEvent_t();
    event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
    Post(event);
    Bytes_t joined;
    for (const travo_test::ResponseChunk_t& chunk : Chunks()) {
      EXPECT_EQ(requestId, chunk.requestId);
      joined.insert(joined.end(), chunk.body.begin(), chunk.body.end());
    }
    EXPECT_EQ(travo_test::UnreadBytes(expected), joined);
    ++requestId;
  }
}

// Each chunk carries the next bytes of the message exactly: a body that ends where the
// client's buffer ends, one byte either side of it, and bodies across the pieces of
// the store the message is encoded in (its first piece holds 65536 bytes).
TEST_F(SecureChannelChunksTest, ChunksCutTheMessageAtTheirBodySizeWhereverItsPiecesEnd)
{
  struct Case_t {
    uint32_t size;
    size_t chunks;
  };
  const uint32_t kBody = 8167;  // the fixture's 8192-byte receive buffer less 25
  // Eight full bodies hold 65336 bytes, so the three sizes around 65536 need a ninth chunk of 199,
  // 200 or 201 bytes, and the end of the first piece falls inside that chunk. 9 * kBody fills nine
  // chunks exactly, and one byte more makes a tenth with a body of 1.
  const Case_t kCases[] = {
      {kBody - 1, 1},  {kBody, 1},          {kBody + 1, 2},     {2 * kBody, 2},
      {2 * kBody + 1, 3}, {65535, 9},       {65536, 9},         {65537, 9},
      {9 * kBody, 9},  {9 * kBody + 1, 10},
  };
  OpenChannel(1);
  uint32_t requestId = 61;
  uint32_t sequenceNumber = 1;  // the opening's response had number 0
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.size);
    connection_->Clear();
    travo::IntrusivePtr_t<travo::ServiceFault_t> fault = FaultOfSize(c.size, requestId);
    travo::StorageBuffer_t expected;
    ASSERT_EQ(travo::Good, expected.Allocate(c.size + 64).Value());
    travo::UABinaryCodec_t codec;
    ASSERT_EQ(travo::Good, codec.Encode(*fault, expected).Value());
    // Makes sure the helper hit the size exactly; otherwise the cases would miss the boundaries
    // they are meant for.
    ASSERT_EQ(c.size, expected.UnreadCount());
    travo::ResponseEvent_t* event = new travo::ResponseEvent_t();
    event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
    Post(event);
    std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
    ASSERT_EQ(c.chunks, chunks.size());
    Bytes_t joined;
    for (size_t i = 0; i < chunks.size(); ++i) {
      SCOPED_TRACE(i);
      const bool last = i + 1 == chunks.size();
      EXPECT_EQ("MSG", chunks[i].type);
      EXPECT_EQ(last ? 'F' : 'C', chunks[i].chunkType);
      // The last body is what the full ones before it leave: for 2 * kBody + 1 the third chunk, at
      // i = 2, holds 1 byte.
      EXPECT_EQ(last ? c.size - i * kBody : kBody, chunks[i].body.size());
      EXPECT_EQ(24u + chunks[i].body.size(), chunks[i].messageSize);
      EXPECT_EQ(kChannelId, chunks[i].channelId);
      EXPECT_EQ(requestId, chunks[i].requestId);
      // Runs on across the cases, because they share one channel: the first two use 1 and 2, and
      // the two chunks of the third case use 3 and 4.
      EXPECT_EQ(sequenceNumber++, chunks[i].sequenceNumber);
      joined.insert(joined.end(), chunks[i].body.begin(), chunks[i].body.end());
    }
    EXPECT_EQ(travo_test::UnreadBytes(expected), joined);
    ++requestId;
  }
}

// What the client's Hello allows is never exceeded: a larger answer is replaced by a
// fault that says so, and the channel goes on.
TEST_F(SecureChannelChunksTest, ResponseBeyondTheClientsLimitsIsReplacedByAFault)
{
  struct Case_t {
    const char* name;
    uint32_t maxMessageSize;
    uint32_t maxChunkCount;
    uint32_t size;
    size_t chunks;  // 0: the fault in their place
  };
  // The message size limits the encoded answer without chunk headers: 20000 passes at a limit of
  // 20000 although its three chunks put 20072 bytes on the wire. It also limits the answer as a
  // whole and not chunk by chunk, so 14000 bytes are refused at 8192 even though two chunks would
  // carry them.
  const Case_t kCases[] = {
      {"no limits", 0, 0, 20000, 3},
      {"at the message size", 20000, 0, 20000, 3},
      {"above the message size", 19999, 0, 20000, 0},
      {"a client of 8192 bytes and a large answer", 8192, 0, 14000, 0},
      {"at the chunk count", 0, 3, 20000, 3},
      {"above the chunk count", 0, 2, 20000, 0},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    // Set between TearDown and SetUp, so that the channel made next is given these limits.
    peerMaxMessageSize_ = c.maxMessageSize;
    peerMaxChunkCount_ = c.maxChunkCount;
    SetUp();
    OpenChannel(1);
    travo::IntrusivePtr_t<travo::ServiceFault_t> answer = FaultOfSize(c.size, 61);
    // The fault that replaces the answer has to keep its request id and this handle, or the client
    // could not tell which request failed.
    answer->GetResponseHeader().GetRequestHandle() = travo::UInt32_t(33);
    travo::ResponseEvent_t* event = new travo::ResponseEvent_t();
    event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(answer.get());
    Post(event);
    std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
    EXPECT_FALSE(Closed());
    if (c.chunks != 0) {
      EXPECT_EQ(c.chunks, chunks.size());
      continue;
    }
    ASSERT_EQ(1u, chunks.size());
    EXPECT_EQ('F', chunks[0].chunkType);
    EXPECT_EQ(61u, chunks[0].requestId);
    travo_test::ResponseHeaderFields_t header = travo_test::ParseResponseHeader(chunks[0].body);
    EXPECT_EQ(397u, header.encodingId);
    EXPECT_EQ(travo::BadResponseTooLarge, header.serviceResult);
    EXPECT_EQ(33u, header.requestHandle);
  }
}

TEST_F(SecureChannelChunksTest, ResponseBeyondTheMessageSizeIsNotSent)
{
  // Here the limit is the server's own, not the client's, and the outcome differs: an answer one
  // byte above it is not replaced by a fault, the channel closes with an error.
  config_->SetMaxMessageSize(1000);
  OpenChannel(1);
  travo::ResponseEvent_t* event = new travo::ResponseEvent_t();
  event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(FaultOfSize(1001, 62).get());
  Post(event);
  EXPECT_TRUE(Chunks().empty());
  EXPECT_TRUE(Closed());
  EXPECT_NE(travo::Good, ErrorSent());
  // Only the severity is fixed, not the particular status.
  EXPECT_TRUE(travo::Status_t(ErrorSent()).IsBad());
}

TEST_F(SecureChannelChunksTest, TrafficKeepsTheChannelAliveAndSilenceClosesIt)
{
  uint32_t token = OpenChannel(1);
  travo_test::ManualTimerProvider_t::Timer_t* timer = &ChannelTimer();
  // The opening may already have restarted the timer, so the checks count from here. A received
  // chunk adds one restart and a sent answer adds another, so traffic in either direction keeps
  // the channel open.
  int restarts = timer->restarts;
  Send(token, 2, 5);
  EXPECT_EQ(restarts + 1, timer->restarts);
  Answer(5);
  EXPECT_EQ(restarts + 2, timer->restarts);
  ASSERT_TRUE(timers_->Fire(*timer));
  // The timer firing does not close the channel by itself; the channel acts on it in its own turn,
  // which runs here.
  Run();
  EXPECT_TRUE(Closed());
  // Silence closes the channel without an error being reported to the peer.
  EXPECT_EQ(travo::Good, ErrorSent());
  EXPECT_EQ(1u, connection_->CountOf(65));
}

}  // namespace

namespace {

// A channel that writes its chunks to a stream, as one made for a real connection does.
class SecureChannelStreamTest : public travo_test::SecureChannelTest {
protected:
  void SetUp() override
  {
    // Goes past SecureChannelTest::SetUp on purpose: the channel has to be made here, with the
    // stream handed to Initialise.
    TransportTest::SetUp();
    connection_ = travo_test::Make<travo_test::CapturingActor_t>();
    platform_ = travo_test::Make<travo_test::FakePlatformConnection_t>();
    stream_ = travo_test::MakeStream(platform_.get(), connection_.get());
    channel_ = travo_test::Make<travo::SecureChannel_t>();
    ASSERT_EQ(travo::Good, channel_->Initialise(config_, travo::IntrusivePtr_t<travo::IActiveObject_t>(connection_.get()),
                                                kChannelId, travo::PeerLimits_t{sendBufferSize_, 0, 0}, stream_)
                               .Value());
    travo_test::OpenChunk_t open;
    Receive(travo_test::OpenMessage(open, travo_test::OpenRequestBody(0, 1, 3600000)));
    // The opening's response has gone through the stream to the socket. It is checked and then
    // cleared with the call count, so the tests start from an empty record.
    ASSERT_EQ(1u, Written().size());
    platform_->sent.clear();
    platform_->sendManyCalls = 0;
  }
  void TearDown() override
  {
    // The stream belongs to this fixture alone, so the base class cannot close it. Closing it also
    // releases its hold on the platform.
    stream_->Close();
    SecureChannelTest::TearDown();
  }
  // The chunks written to the socket, in order.
  std::vector<travo_test::ResponseChunk_t> Written()
  {
    std::vector<travo_test::ResponseChunk_t> chunks;
    const Bytes_t& sent = platform_->sent;
    // Walks the byte stream by the length in each chunk's header: bytes 4 to 7, lowest first, so
    // FF 1F 00 00 is 8191. A chunk the socket has taken only in part is left out.
    for (size_t at = 0; at + 8 <= sent.size();) {
      // The cast keeps the top byte from being shifted into the sign bit of an int.
      uint32_t size = sent[at + 4] | sent[at + 5] << 8 | sent[at + 6] << 16 | static_cast<uint32_t>(sent[at + 7]) << 24;
      // A size below the 8 header bytes cannot be right, and a size of 0 would keep the loop at
      // the same place for good.
      if (size < 8 || at + size > sent.size()) break;
      chunks.push_back(travo_test::ParseChunk(Bytes_t(sent.begin() + at, sent.begin() + at + size)));
      at += size;
    }
    return chunks;
  }
  // An answer queued for the channel, which runs later.
  void QueueAnswer(uint32_t requestId)
  {
    travo::IntrusivePtr_t<travo::ServiceFault_t> fault = travo_test::Make<travo::ServiceFault_t>();
    fault->GetRequestId() = requestId;
    travo::ScopedPtr_t<travo::ResponseEvent_t> event(new travo::ResponseEvent_t());
    event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
    // Posted without running the channel, so several answers can be waiting when Run is called.
    // Post and Answer, by contrast, let the channel work at once.
    travo::PostEvent(channel_.get(), event);
  }
  std::vector<uint32_t> RequestIds()
  {
    std::vector<uint32_t> ids;
    // One entry per chunk, so an answer cut into several would repeat its id. The answers used
    // with it are small enough for one chunk each.
    for (const travo_test::ResponseChunk_t& chunk : Written()) ids.push_back(chunk.requestId);
    return ids;
  }

  travo::IntrusivePtr_t<travo_test::FakePlatformConnection_t> platform_;
  travo::IntrusivePtr_t<travo::OutgoingStream_t> stream_;
};

// Answers that reach the channel together go out together, in one write and in order;
// those made before the channel closes still go out before its connection hears of it.
TEST_F(SecureChannelStreamTest, AnswersThatArriveTogetherGoOutInOneWriteAndBeforeAClose)
{
  // An answer with nothing queued behind it must not wait for company: it is written straight
  // away, in a write of its own.
  Answer(9);
  EXPECT_EQ((std::vector<uint32_t>{9}), RequestIds());
  EXPECT_EQ(1, platform_->sendManyCalls);

  platform_->sent.clear();
  platform_->sendManyCalls = 0;
  for (uint32_t id = 10; id < 13; ++id) QueueAnswer(id);
  Run();
  EXPECT_EQ((std::vector<uint32_t>{10, 11, 12}), RequestIds());
  EXPECT_EQ(1, platform_->sendManyCalls);

  platform_->sent.clear();
  QueueAnswer(20);
  QueueAnswer(21);
  // Runs the channel with two answers and then the close in its queue. Answers held back to be
  // written together have to be flushed before the close is handled, or they would be lost.
  Post(new travo::CloseChannelEvent_t());
  EXPECT_EQ((std::vector<uint32_t>{20, 21}), RequestIds());
  EXPECT_TRUE(Closed());
}

// A chunk the socket took whole is written over by the next answer, and one the stream
// still holds is not: every answer reaches the wire as it encoded, whatever its size
// beside the one before and however long the socket kept the one before waiting.
TEST_F(SecureChannelStreamTest, EachAnswerReachesTheWireWholeWhicheverBlockItIsWrittenIn)
{
  struct Case_t {
    uint32_t size;
    uint64_t budget;  // what the socket takes from here on until room is reported
    bool roomAfter;   // room is reported once the answer is handed over
  };
  // With its 24 header bytes the 300-byte answer is 324 long: the socket takes 50, and 274 wait.
  // The next two queue behind them, although the budget is large again, until Resume writes
  // everything. Then 8166 makes 8190, exactly the budget, so nothing is held; the 100 after it
  // finds no room at all and waits whole until the last case resumes.
  const Case_t kCases[] = {
      {20000, UINT64_MAX, false}, {100, UINT64_MAX, false}, {300, UINT64_MAX, false},
      {100, UINT64_MAX, false},   {20000, UINT64_MAX, false},
      // Held part-way, then answers queued behind it.
      {300, 50, false},           {100, UINT64_MAX, false}, {300, UINT64_MAX, true},
      // Taken exactly, then held whole.
      {8166, 8190, false},        {100, 0, false},          {8166, UINT64_MAX, true},
  };
  std::vector<Bytes_t> expected;
  uint32_t firstId = 70;
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes");
    // The id is the first id plus the case's index, taken before the push below adds to expected.
    // The chunks are sorted back to their answers by it at the end.
    travo::IntrusivePtr_t<travo::ServiceFault_t> fault =
        FaultOfSize(c.size, firstId + static_cast<uint32_t>(expected.size()));
    travo::StorageBuffer_t encoded;
    ASSERT_EQ(travo::Good, encoded.Allocate(c.size + 64).Value());
    travo::UABinaryCodec_t codec;
    ASSERT_EQ(travo::Good, codec.Encode(*fault, encoded).Value());
    expected.push_back(travo_test::UnreadBytes(encoded));
    platform_->sendBudget = c.budget;
    travo::ResponseEvent_t* event = new travo::ResponseEvent_t();
    event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
    Post(event);
    if (c.roomAfter) {
      bool pending = true;
      ASSERT_EQ(travo::Good, stream_->Resume(pending).Value());
      EXPECT_FALSE(pending);
    }
  }
  std::vector<Bytes_t> joined(expected.size());
  // Read once after the last case, since held chunks reach the socket later than their own round.
  // A case added at the end therefore has to leave nothing waiting in the stream.
  for (const travo_test::ResponseChunk_t& chunk : Written()) {
    // Checked before the subtraction, which would wrap around for a smaller id; together with the
    // next check it keeps the index inside joined.
    ASSERT_GE(chunk.requestId, firstId);
    ASSERT_LT(chunk.requestId - firstId, joined.size());
    EXPECT_EQ(24u + chunk.body.size(), chunk.messageSize);
    Bytes_t& answer = joined[chunk.requestId - firstId];
    answer.insert(answer.end(), chunk.body.begin(), chunk.body.end());
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], joined[i]);
  }
}

}  // namespace
