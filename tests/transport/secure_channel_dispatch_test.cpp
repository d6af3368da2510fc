// Decoding complete requests and handing them to the sessions and directors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "services/find_servers_request_event.h"
#include "services/read_event.h"
#include "session/create_session_event.h"
#include "tests/support/trace_recorder.h"
#include "tests/transport/support/secure_channel_fixture.h"
#include "transport/answers_owed.h"
#include "types/read_messages.h"

using travo_test::Bytes_t;
using travo_test::CapturingActor_t;
using travo_test::SymmetricChunk_t;

namespace {

constexpr uint32_t kToken = 4711;

class SecureChannelDispatchTest : public travo_test::SecureChannelTest {
protected:
  void SetUp() override
  {
    SecureChannelTest::SetUp();
    sequenceNumber_ = 1;
    token_ = OpenChannel(1);
  }
  // A request in one chunk, numbered on from the last.
  void Request(const Bytes_t& body, uint32_t requestId = 9)
  {
    SymmetricChunk_t chunk;
    chunk.channelId = kChannelId;
    chunk.tokenId = token_;
    chunk.sequenceNumber = ++sequenceNumber_;
    chunk.requestId = requestId;
    Receive(travo_test::SymmetricMessage(chunk, body));
  }
  // The ServiceFault the channel answered with.
  travo_test::ResponseHeaderFields_t Fault()
  {
    std::vector<travo_test::ResponseChunk_t> chunks = Chunks();
    if (chunks.size() != 1) {
      ADD_FAILURE() << chunks.size() << " chunks";
      return travo_test::ResponseHeaderFields_t();
    }
    lastFaultRequestId_ = chunks[0].requestId;
    return travo_test::ParseResponseHeader(chunks[0].body);
  }

  uint32_t token_ = 0;
  uint32_t sequenceNumber_ = 1;
  uint32_t lastFaultRequestId_ = 0;
};

TEST_F(SecureChannelDispatchTest, SessionRequestsReachTheSessionTheirTokenNames)
{
  struct Case_t {
    const char* fixture;
    uint32_t event;
  };
  const Case_t kCases[] = {
      {"request_closesession.bin", 38},
      {"request_cancel.bin", 37},
      {"request_browse.bin", 33},
      {"request_browsenext.bin", 32},
      {"request_translatebrowsepaths.bin", 29},
      {"request_registernodes.bin", 28},
      {"request_unregisternodes.bin", 27},
      {"request_read.bin", 36},
      {"request_write.bin", 35},
      {"request_call.bin", 34},
      {"request_createmonitoreditems.bin", 26},
      {"request_modifymonitoreditems.bin", 25},
      {"request_setmonitoringmode.bin", 23},
      {"request_settriggering.bin", 22},
      {"request_deletemonitoreditems.bin", 24},
      {"request_createsubscription.bin", 21},
      {"request_modifysubscription.bin", 20},
      {"request_setpublishingmode.bin", 18},
      {"request_publish.bin", 17},
      {"request_republish.bin", 15},
      {"request_deletesubscriptions.bin", 19},
      {"request_activatesession_anonymous.bin", 39},
      {"request_findservers.bin", 42},
      {"request_getendpoints.bin", 41},
  };
  CapturingActor_t& other = RecordSession<travo::SessionCreatedEvent_t>(kToken + 1);
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.fixture);
    session.Clear();
    Request(travo_test::WithHeader(travo_test::Fixture(c.fixture), 5, kToken));
    ASSERT_EQ(std::vector<uint32_t>{c.event}, session.Ids());
    EXPECT_EQ(0u, other.Count());
    EXPECT_TRUE(Chunks().empty());
    EXPECT_FALSE(Closed());
  }
  EXPECT_EQ(0u, sessionDirector_->Count() + discoveryDirector_->Count());
}

TEST_F(SecureChannelDispatchTest, RequestCarriesTheChannelsContextAndReplyAddress)
{
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  Request(travo_test::WithHeader(travo_test::Fixture("request_read.bin"), 5, kToken), 31);
  travo::ReadEvent_t* event = session.At<travo::ReadEvent_t>(0);
  ASSERT_NE(nullptr, event);
  EXPECT_EQ(channel_.get(), event->ReplyTo().get());
  const travo::ReadRequest_t& request = *event->Request();
  EXPECT_EQ(31u, request.GetRequestId());
  EXPECT_EQ(kChannelId, request.GetSecureChannelId());
  EXPECT_EQ(1u, request.GetSecurityPolicy());
  EXPECT_EQ(1u, request.GetSecurityMode());
  EXPECT_FALSE(request.GetPeerCertificate().is_set());
  EXPECT_FALSE(request.GetSessionId().is_set());
  EXPECT_EQ(5u, request.GetRequestHeader().RequestHandle().Value());
}

TEST_F(SecureChannelDispatchTest, RequestWithoutARecordedSessionIsAnsweredWithAFault)
{
  travo_test::TraceRecorder_t recorder;
  RecordSession<travo::SessionCreatedEvent_t>(kToken);
  const char* const kFixtures[] = {"request_read.bin", "request_closesession.bin", "request_publish.bin"};
  for (const char* fixture : kFixtures) {
    SCOPED_TRACE(fixture);
    connection_->Clear();
    Request(travo_test::WithHeader(travo_test::Fixture(fixture), 77, kToken + 5), 12);
    travo_test::ResponseHeaderFields_t fault = Fault();
    EXPECT_EQ(397u, fault.encodingId);
    EXPECT_EQ(travo::BadSessionIdInvalid, fault.serviceResult);
    EXPECT_EQ(77u, fault.requestHandle);
    EXPECT_EQ(12u, lastFaultRequestId_);
    EXPECT_FALSE(Closed());
  }
  // A fault carried to the client is not a fault of the server.
  EXPECT_EQ(0u, recorder.CountReports(travo::BadSessionIdInvalid));
}

TEST_F(SecureChannelDispatchTest, DiscoveryWithoutASessionGoesToTheDiscoveryDirector)
{
  Request(travo_test::WithHeader(travo_test::Fixture("request_findservers.bin"), 1, 0));
  Request(travo_test::WithHeader(travo_test::Fixture("request_getendpoints.bin"), 2, kToken));
  EXPECT_EQ(std::vector<uint32_t>({42, 41}), discoveryDirector_->Ids());
  travo::FindServersRequestEvent_t* event = discoveryDirector_->At<travo::FindServersRequestEvent_t>(0);
  ASSERT_NE(nullptr, event);
  EXPECT_EQ(channel_.get(), event->ReplyTo().get());
}

// A client that sends faster than the server answers must not have every request
// decoded and held: beyond a bound of unanswered requests each is refused at once.
TEST_F(SecureChannelDispatchTest, RequestsBeyondTheUnansweredBoundAreRefusedAtOnce)
{
  const Bytes_t body = travo_test::WithHeader(travo_test::Fixture("request_findservers.bin"), 1, 0);
  for (uint32_t i = 0; i < travo::SecureChannel_t::kMaxAnswersOwed; ++i) Request(body);
  EXPECT_EQ(travo::SecureChannel_t::kMaxAnswersOwed, discoveryDirector_->Count());
  EXPECT_TRUE(Chunks().empty());

  Request(travo_test::WithHeader(travo_test::Fixture("request_findservers.bin"), 99, 0), 31);
  EXPECT_EQ(travo::SecureChannel_t::kMaxAnswersOwed, discoveryDirector_->Count());
  travo_test::ResponseHeaderFields_t fault = Fault();
  EXPECT_EQ(397u, fault.encodingId);
  EXPECT_EQ(travo::BadResourceUnavailable, fault.serviceResult);
  EXPECT_EQ(99u, fault.requestHandle);
  EXPECT_EQ(31u, lastFaultRequestId_);
  EXPECT_FALSE(Closed());

  // One answer makes room for one more request.
  connection_->Clear();
  travo::ResponseEvent_t* answer = new travo::ResponseEvent_t();
  travo::IntrusivePtr_t<travo::ServiceFault_t> answered = travo_test::Make<travo::ServiceFault_t>();
  answered->GetRequestId() = 9;
  answer->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(answered.get());
  Post(answer);
  EXPECT_EQ(1u, Chunks().size());
  Request(body);
  EXPECT_EQ(travo::SecureChannel_t::kMaxAnswersOwed + 1, discoveryDirector_->Count());
  Request(body);
  EXPECT_EQ(travo::SecureChannel_t::kMaxAnswersOwed + 1, discoveryDirector_->Count());
}

// The client chooses request ids and may repeat them: a refusal carries the id of a
// request still held elsewhere, and must not count as that request's answer, or every
// refusal would let one more request in past the bound.
TEST_F(SecureChannelDispatchTest, ARefusalIsNoAnswerToAHeldRequestOfTheSameId)
{
  const Bytes_t body = travo_test::WithHeader(travo_test::Fixture("request_findservers.bin"), 1, 0);
  for (uint32_t i = 0; i < travo::SecureChannel_t::kMaxAnswersOwed; ++i) Request(body);
  for (uint32_t round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    connection_->Clear();
    Request(body);
    EXPECT_EQ(travo::SecureChannel_t::kMaxAnswersOwed, discoveryDirector_->Count());
    EXPECT_EQ(travo::BadResourceUnavailable, Fault().serviceResult);
  }
  EXPECT_FALSE(Closed());
}

// A session that closes (CloseSession, time-out, displacement, a move to another
// channel) drops what was still queued to it: Publishes and other requests alike are
// never answered here. A channel that went on counting them would refuse everything
// once a long-lived client had created and closed enough sessions on it.
TEST_F(SecureChannelDispatchTest, RequestsDroppedWithTheirSessionAreOwedNoMore)
{
  const char* const kDropped[] = {"request_publish.bin", "request_publish.bin", "request_read.bin",
                                  "request_createmonitoreditems.bin"};
  // The Publishes alone, and the others alone, add up to more than the bound.
  const uint32_t kRounds = travo::SecureChannel_t::kMaxAnswersOwed / 2 + 2;
  for (uint32_t round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken + round);
    for (const char* fixture : kDropped) Request(travo_test::WithHeader(travo_test::Fixture(fixture), 1, kToken + round));
    ASSERT_EQ(4u, session.Count());
    CloseSession(session, kToken + round);
  }
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  Request(travo_test::WithHeader(travo_test::Fixture("request_read.bin"), 7, kToken));
  EXPECT_EQ(std::vector<uint32_t>{36}, session.Ids());
  EXPECT_TRUE(Chunks().empty());
  EXPECT_FALSE(Closed());
}

// Answers owed elsewhere may come back on this channel (a session's PublishResponses
// follow it to its new channel): they make no room here. And a request the table of owed
// answers cannot take is refused, not taken and settled at once, which would let its
// connection read on past its bound.
TEST_F(SecureChannelDispatchTest, ARequestTheTableOfOwedAnswersCannotTakeIsRefused)
{
  const Bytes_t body = travo_test::WithHeader(travo_test::Fixture("request_findservers.bin"), 1, 0);
  for (uint32_t i = 0; i < travo::AnswersOwed_t::kCapacity; ++i) Request(body, 100 + i);
  for (uint32_t i = 0; i < 8; ++i) {
    travo::ResponseEvent_t* answer = new travo::ResponseEvent_t();
    travo::IntrusivePtr_t<travo::ServiceFault_t> fault = travo_test::Make<travo::ServiceFault_t>();
    fault->GetRequestId() = 5000 + i;
    answer->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
    Post(answer);
  }
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  // Paced or not, neither is taken.
  const char* const kLate[] = {"request_findservers.bin", "request_publish.bin"};
  for (const char* fixture : kLate) {
    SCOPED_TRACE(fixture);
    connection_->Clear();
    const size_t posted = discoveryDirector_->Count();
    Request(travo_test::WithHeader(travo_test::Fixture(fixture), 98, kToken), 30);
    EXPECT_EQ(posted, discoveryDirector_->Count());
    EXPECT_EQ(0u, session.Count());
    travo_test::ResponseHeaderFields_t fault = Fault();
    EXPECT_EQ(travo::BadResourceUnavailable, fault.serviceResult);
    EXPECT_EQ(98u, fault.requestHandle);
    EXPECT_FALSE(Closed());
  }
}

TEST_F(SecureChannelDispatchTest, CreateSessionAlwaysGoesToTheSessionDirector)
{
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  Request(travo_test::WithHeader(travo_test::Fixture("request_createsession.bin"), 1, kToken));
  Request(travo_test::WithHeader(travo_test::Fixture("request_createsession.bin"), 2, 0));
  EXPECT_EQ(std::vector<uint32_t>({40, 40}), sessionDirector_->Ids());
  EXPECT_EQ(0u, session.Count());
  travo::CreateSessionEvent_t* event = sessionDirector_->At<travo::CreateSessionEvent_t>(0);
  ASSERT_NE(nullptr, event);
  EXPECT_EQ(channel_.get(), event->ReplyTo().get());
}

TEST_F(SecureChannelDispatchTest, ActivationForASessionOfAnotherChannelGoesToTheSessionDirector)
{
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  Request(travo_test::WithHeader(travo_test::Fixture("request_activatesession_anonymous.bin"), 1, kToken + 1));
  EXPECT_EQ(std::vector<uint32_t>{39}, sessionDirector_->Ids());
  EXPECT_EQ(0u, session.Count());
}

TEST_F(SecureChannelDispatchTest, SessionRecordedByActivationIsFoundLikeACreatedOne)
{
  CapturingActor_t& session = RecordSession<travo::SessionActivatedEvent_t>(kToken);
  Request(travo_test::WithHeader(travo_test::Fixture("request_read.bin"), 1, kToken));
  EXPECT_EQ(std::vector<uint32_t>{36}, session.Ids());
}

// A request whose header can be read is answered, and its client goes on using the
// channel: a service this server does not offer as such, a body that does not decode
// (a field out of its range among them) as undecodable.
TEST_F(SecureChannelDispatchTest, RequestWithAReadableHeaderIsAnsweredWithAFault)
{
  struct Case_t {
    const char* name;
    Bytes_t body;
    uint32_t status;
  };
  Bytes_t cutShort = travo_test::WithHeader(travo_test::Fixture("request_read.bin"), 66, 0);
  cutShort.resize(cutShort.size() - 5);
  // The client's ApplicationType follows the 33-byte header, two strings and a text.
  Bytes_t outOfRange = travo_test::WithHeader(travo_test::Fixture("request_createsession.bin"), 66, 0);
  ASSERT_EQ(1u, travo_test::U32(outOfRange, 128));
  travo_test::SetU32(outOfRange, 128, 9);
  Bytes_t countTooLarge = travo_test::WithHeader(travo_test::Fixture("request_read.bin"), 66, 0);
  // MaxAge (8), TimestampsToReturn (4), then the count of the nodes to read.
  travo_test::SetU32(countTooLarge, 33 + 12, 0x7FFFFFFF);
  const Case_t kCases[] = {
      {"unknown encoding id", travo_test::RequestBody(999, 66), travo::BadServiceUnsupported},
      {"opening inside a message", travo_test::WithHeader(travo_test::OpenRequestBody(), 66, 0),
       travo::BadServiceUnsupported},
      {"closing inside a message", travo_test::WithHeader(travo_test::Fixture("request_closesecurechannel.bin"), 66, 0),
       travo::BadServiceUnsupported},
      {"known service cut short", cutShort, travo::BadDecodingError},
      {"enumeration out of its range", outOfRange, travo::BadDecodingError},
      {"array count beyond the message", countTooLarge, travo::BadDecodingError},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    connection_->Clear();
    Request(c.body, 23);
    travo_test::ResponseHeaderFields_t fault = Fault();
    EXPECT_EQ(397u, fault.encodingId);
    EXPECT_EQ(c.status, fault.serviceResult);
    EXPECT_EQ(66u, fault.requestHandle);
    EXPECT_EQ(23u, lastFaultRequestId_);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(0u, sessionDirector_->Count());
  }
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  Request(travo_test::WithHeader(travo_test::Fixture("request_read.bin"), 1, kToken));
  EXPECT_EQ(std::vector<uint32_t>{36}, session.Ids());
}

TEST_F(SecureChannelDispatchTest, RequestWithoutAReadableHeaderEndsTheChannelWithAnError)
{
  struct Case_t {
    const char* name;
    Bytes_t body;
  };
  Bytes_t brokenHeader = travo_test::RequestBody(999, 66);
  brokenHeader.resize(10);
  Bytes_t brokenRead = travo_test::RequestBody(631, 66);
  brokenRead.resize(20);
  const Case_t kCases[] = {
      {"unknown service with a broken header", brokenHeader},
      {"known service with a broken header", brokenRead},
      {"string encoding id and no header", Bytes_t({0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'x'})},
      {"nothing", Bytes_t()},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Request(c.body);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(travo::BadDecodingError, ErrorSent());
    EXPECT_EQ(std::vector<uint32_t>({60, 65}), connection_->Ids());
  }
}

TEST_F(SecureChannelDispatchTest, ReceivedRequestIsTraced)
{
  travo_test::TraceRecorder_t recorder;
  Request(travo_test::WithHeader(travo_test::Fixture("request_findservers.bin"), 1, 0), 4321);
  std::vector<std::string> lines = recorder.Lines();
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(), "Channel (ID 77) received Request (StackRequest ID: 4321)"));
}

TEST_F(SecureChannelDispatchTest, MissingDirectorClosesTheChannelWithAnError)
{
  struct Case_t {
    const char* name;
    const char* fixture;
    bool discovery;
  };
  const Case_t kCases[] = {
      {"discovery", "request_findservers.bin", true},
      {"session director", "request_createsession.bin", false},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.discovery) {
      config_->SetDiscoveryServiceDirector(travo::IntrusivePtr_t<travo::IActiveObject_t>());
    } else {
      config_->SetSessionDirector(travo::IntrusivePtr_t<travo::IActiveObject_t>());
    }
    Request(travo_test::WithHeader(travo_test::Fixture(c.fixture), 1, 0));
    EXPECT_EQ(travo::BadUnexpectedError, ErrorSent());
    EXPECT_TRUE(Closed());
  }
}

}  // namespace

namespace {

// A channel that writes to its connection's stream, as the director makes it, with the
// connection's part played by the test: each message is handed on before it arrives.
class PacedSecureChannelTest : public travo_test::SecureChannelTest {
protected:
  void SetUp() override
  {
    SecureChannelTest::SetUp();
    channel_->Terminate();
    platform_ = travo_test::Make<travo_test::FakePlatformConnection_t>();
    stream_ = travo_test::MakeStream(platform_.get(), connection_.get());
    channel_ = travo_test::Make<travo::SecureChannel_t>();
    ASSERT_EQ(travo::Good, channel_->Initialise(config_, travo::IntrusivePtr_t<travo::IActiveObject_t>(connection_.get()),
                                                kChannelId, travo::PeerLimits_t{8192, 0, 0}, stream_)
                               .Value());
    HandOn(travo_test::OpenMessage({}, travo_test::OpenRequestBody(0, 1, 3600000)));
    std::vector<Bytes_t> sent = travo_test::SplitMessages(platform_->sent);
    ASSERT_EQ(1u, sent.size());
    token_ = travo_test::ParseOpenResponse(travo_test::ParseChunk(sent[0]).body).tokenId;
  }
  void TearDown() override
  {
    stream_->Close();
    SecureChannelTest::TearDown();
  }
  void HandOn(const Bytes_t& message)
  {
    stream_->HandOn();
    Receive(message);
  }
  void Request(const char* fixture, uint32_t requestId, char chunkType = 'F')
  {
    travo_test::SymmetricChunk_t chunk;
    chunk.channelId = kChannelId;
    chunk.tokenId = token_;
    chunk.sequenceNumber = ++sequenceNumber_;
    chunk.requestId = requestId;
    chunk.chunkType = chunkType;
    HandOn(travo_test::SymmetricMessage(chunk, travo_test::WithHeader(travo_test::Fixture(fixture), 1, kToken)));
  }
  uint32_t InFlight() { return stream_->MessagesInFlight(); }

  travo::IntrusivePtr_t<travo_test::FakePlatformConnection_t> platform_;
  travo::IntrusivePtr_t<travo::OutgoingStream_t> stream_;
  uint32_t token_ = 0;
  uint32_t sequenceNumber_ = 1;
};

}  // namespace

// Each message the connection hands on holds one place of its reading until the channel
// is done with it: with its answer when it has one, or at once. A Publish waits for as
// long as the client keeps it out, so it holds nothing (the session bounds those), and
// requests a closing session drops unanswered give their places back: either would
// otherwise stop the reading of a connection that did nothing wrong.
TEST_F(PacedSecureChannelTest, MessagesSettleWithTheirAnswersAndNothingHoldsAPlaceForGood)
{
  EXPECT_EQ(0u, InFlight()) << "the opening's answer settles it";
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(kToken);
  Request("request_read.bin", 40);
  EXPECT_EQ(1u, InFlight());
  Request("request_publish.bin", 41);
  EXPECT_EQ(1u, InFlight()) << "a parked Publish held a place";
  Answer(41);
  EXPECT_EQ(1u, InFlight()) << "the Publish's answer settled another request";
  Answer(40);
  EXPECT_EQ(0u, InFlight());

  Request("request_read.bin", 42);
  Request("request_browse.bin", 43);
  EXPECT_EQ(2u, InFlight());
  CloseSession(session, kToken);
  EXPECT_EQ(0u, InFlight()) << "requests dropped with their session held their places";
  Answer(42);
  EXPECT_EQ(0u, InFlight());

  // Answered by the channel itself, and the first of two chunks: done within their turns.
  Request("request_read.bin", 44);
  EXPECT_EQ(0u, InFlight());
  Request("request_read.bin", 45, 'C');
  EXPECT_EQ(0u, InFlight());
  EXPECT_EQ(4u, session.Count());
  EXPECT_FALSE(Closed());
}
