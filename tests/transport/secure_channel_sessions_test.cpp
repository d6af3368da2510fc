// What a channel keeps of its sessions and connection, and how it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/support/trace_recorder.h"
#include "tests/transport/support/secure_channel_fixture.h"
#include "transport/channel_assigned_event.h"
#include "transport/connection_terminated_event.h"

using travo::IntrusivePtr_t;
using travo_test::Bytes_t;
using travo_test::CapturingActor_t;

namespace {

class SecureChannelSessionsTest : public travo_test::SecureChannelTest {
protected:
  std::vector<uint32_t> DirectorNotices()
  {
    std::vector<uint32_t> notices;
    for (uint32_t id : channelDirector_->Ids()) {
      if (id == 3 || id == 4) notices.push_back(id);
    }
    return notices;
  }
};

TEST_F(SecureChannelSessionsTest, DirectorHearsOfTheFirstSessionAndOfTheLastOneLeaving)
{
  OpenChannel();
  CapturingActor_t& first = RecordSession<travo::SessionCreatedEvent_t>(1);
  EXPECT_EQ(std::vector<uint32_t>{4}, DirectorNotices());
  EXPECT_EQ(kChannelId, channelDirector_->Last<travo::SessionAssignedEvent_t>()->ChannelId());
  CapturingActor_t& second = RecordSession<travo::SessionActivatedEvent_t>(2, 0x20);
  EXPECT_EQ(2u, channel_->SessionCount());
  EXPECT_EQ(std::vector<uint32_t>{4}, DirectorNotices());
  CloseSession(first, 1);
  EXPECT_EQ(std::vector<uint32_t>{4}, DirectorNotices());
  CloseSession(second, 2, 0x20);
  EXPECT_EQ(std::vector<uint32_t>({4, 3}), DirectorNotices());
  EXPECT_EQ(kChannelId, channelDirector_->Last<travo::SessionRemovedEvent_t>()->ChannelId());
  EXPECT_EQ(0u, channel_->SessionCount());
  // A closing session the channel never knew leaves the empty list empty, and the
  // director hears of it again.
  CloseSession(first, 9);
  EXPECT_EQ(std::vector<uint32_t>({4, 3, 3}), DirectorNotices());
}

TEST_F(SecureChannelSessionsTest, SameSessionRecordedTwiceNeedsTwoClosings)
{
  OpenChannel();
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(1);
  travo::SessionActivatedEvent_t* again = new travo::SessionActivatedEvent_t();
  again->Session() = IntrusivePtr_t<travo::IActiveObject_t>(&session);
  again->AuthenticationToken() = travo_test::NumericNodeId(0, 1);
  again->SessionId() = travo_test::GuidNodeId(0x10);
  Post(again);
  EXPECT_EQ(2u, channel_->SessionCount());
  CloseSession(session, 1);
  EXPECT_EQ(1u, channel_->SessionCount());
  EXPECT_TRUE(channel_->FindSession(travo_test::NumericNodeId(0, 1).get()).is_set());
}

TEST_F(SecureChannelSessionsTest, NoticesWithoutTheirPayloadAreRefused)
{
  OpenChannel();
  travo_test::TraceRecorder_t recorder;
  for (int missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE(missing);
    travo::SessionCreatedEvent_t* event = new travo::SessionCreatedEvent_t();
    IntrusivePtr_t<CapturingActor_t> session = travo_test::Make<CapturingActor_t>();
    if (missing != 0) event->Session() = IntrusivePtr_t<travo::IActiveObject_t>(session.get());
    if (missing != 1) event->AuthenticationToken() = travo_test::NumericNodeId(0, 1);
    if (missing != 2) event->SessionId() = travo_test::GuidNodeId(1);
    Post(event);
  }
  EXPECT_EQ(3u, recorder.CountReports(travo::BadUnexpectedError));
  EXPECT_EQ(0u, channel_->SessionCount());
  EXPECT_TRUE(DirectorNotices().empty());
  EXPECT_FALSE(Closed());
}

TEST_F(SecureChannelSessionsTest, ChannelNotYetOpenIgnoresSessionNotices)
{
  RecordSession<travo::SessionCreatedEvent_t>(1);
  EXPECT_EQ(0u, channel_->SessionCount());
  EXPECT_FALSE(Closed());
  EXPECT_EQ(0u, connection_->Count());
}

// A channel waiting for its opening that nothing would close again would keep its
// connection and what it had gathered for good.
TEST_F(SecureChannelSessionsTest, ChannelNotYetOpenClosesWhenEvictedTimedOutOrLeftByItsConnection)
{
  const char* const kCases[] = {"evicted", "handshake deadline", "connection closed", "another connection closed"};
  for (const char* c : kCases) {
    SCOPED_TRACE(c);
    TearDown();
    SetUp();
    // Half an opening waits to be completed.
    Bytes_t body = travo_test::OpenRequestBody();
    travo_test::OpenChunk_t first;
    first.chunkType = 'C';
    Receive(travo_test::OpenMessage(first, Bytes_t(body.begin(), body.begin() + body.size() / 2)));
    const std::string what = c;
    IntrusivePtr_t<CapturingActor_t> other = travo_test::Make<CapturingActor_t>();
    if (what == "evicted") Post(new travo::CloseChannelEvent_t());
    if (what == "handshake deadline") {
      EXPECT_EQ(10000u, ChannelTimer().interval);
      ASSERT_TRUE(timers_->Fire(ChannelTimer()));
      Run();
    }
    if (what == "connection closed") {
      Post(new travo::ConnectionTerminatedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(connection_.get())));
    }
    if (what == "another connection closed") {
      Post(new travo::ConnectionTerminatedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(other.get())));
      EXPECT_FALSE(Closed());
      continue;
    }
    EXPECT_TRUE(Closed());
    EXPECT_EQ(0u, config_->GetSecureChannelCount());
    EXPECT_TRUE(timers_->Live().empty());
    // A closed connection is not told to close again.
    EXPECT_EQ(what == "connection closed" ? 0u : 1u, connection_->CountOf(65));
  }
}

// The connection an open channel has lost is forgotten: answers that come back
// meanwhile are dropped quietly.
TEST_F(SecureChannelSessionsTest, OpenChannelOutlivesItsConnection)
{
  OpenChannel();
  travo_test::TraceRecorder_t recorder;
  Post(new travo::ConnectionTerminatedEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(connection_.get())));
  Answer(5);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(0u, connection_->Count());
  EXPECT_TRUE(recorder.Reports().empty());
}

TEST_F(SecureChannelSessionsTest, ClosingTellsTheConnectionTheDirectorAndEverySession)
{
  OpenChannel();
  CapturingActor_t& first = RecordSession<travo::SessionCreatedEvent_t>(1);
  CapturingActor_t& second = RecordSession<travo::SessionCreatedEvent_t>(2, 0x20);
  travo_test::TraceRecorder_t recorder;
  ASSERT_TRUE(timers_->Fire(ChannelTimer()));
  Run();
  EXPECT_EQ(std::vector<uint32_t>{65}, connection_->Ids());
  EXPECT_EQ(std::vector<uint32_t>{54}, first.Ids());
  EXPECT_EQ(std::vector<uint32_t>{54}, second.Ids());
  EXPECT_EQ(kChannelId, first.At<travo::ChannelClosedEvent_t>(0)->ChannelId());
  EXPECT_EQ(1u, channelDirector_->CountOf(54));
  EXPECT_EQ(0u, channel_->SessionCount());
  EXPECT_EQ(0u, config_->GetSecureChannelCount());
  EXPECT_TRUE(timers_->Live().empty());
  std::vector<std::string> lines = recorder.Lines();
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Channel (ID 77) closed"));
  // Closed, it takes no more events.
  travo::ScopedPtr_t<travo::MessageReceivedEvent_t> event(new travo::MessageReceivedEvent_t(
      travo_test::BufferOf(travo_test::SymmetricMessage({kChannelId}, Bytes_t()))));
  travo::PostEvent(channel_.get(), event);
  EXPECT_EQ(0u, pool_->Pending());
}

TEST_F(SecureChannelSessionsTest, EvictionTellsTheConnectionBeforeClosing)
{
  OpenChannel();
  Post(new travo::CloseChannelEvent_t());
  EXPECT_EQ(std::vector<uint32_t>({54, 65}), connection_->Ids());
  EXPECT_TRUE(Closed());
  EXPECT_EQ(travo::Good, ErrorSent());
}

TEST_F(SecureChannelSessionsTest, ReconnectedChannelAnswersOnTheNewConnection)
{
  uint32_t token = OpenChannel();
  IntrusivePtr_t<CapturingActor_t> fresh = travo_test::Make<CapturingActor_t>();
  travo_test::OpenChunk_t renewal;
  renewal.channelId = kChannelId;
  renewal.sequenceNumber = 2;
  Post(new travo::OpenChannelEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(fresh.get()),
                                     travo_test::BufferOf(travo_test::OpenMessage(renewal, travo_test::OpenRequestBody(1))),
                                     travo::PeerLimits_t{100, 0, 0}));
  // Told of its channel first, then answered in chunks of its own buffer size.
  ASSERT_GE(fresh->Count(), 2u);
  ASSERT_NE(nullptr, fresh->At<travo::ChannelAssignedEvent_t>(0));
  EXPECT_EQ(channel_.get(), fresh->At<travo::ChannelAssignedEvent_t>(0)->Channel().get());
  for (size_t i = 1; i < fresh->Count(); ++i) {
    ASSERT_NE(nullptr, fresh->At<travo::MessageReceivedEvent_t>(i));
    EXPECT_EQ("OPN", travo_test::ParseChunk(travo_test::UnreadBytes(*fresh->At<travo::MessageReceivedEvent_t>(i)->Buffer())).type);
  }
  EXPECT_EQ(0u, connection_->Count());
  fresh->Clear();
  travo::IntrusivePtr_t<travo::ServiceFault_t> fault = travo_test::Make<travo::ServiceFault_t>();
  travo::ArrayUA_t<travo::String_t>& table = fault->GetResponseHeader().GetStringTable();
  table.Initialise(1);
  table[0] = travo_test::Make<travo::String_t>();
  table[0]->CopyFrom(std::string(200, 't').c_str());
  travo::ResponseEvent_t* answer = new travo::ResponseEvent_t();
  answer->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
  Post(answer);
  EXPECT_EQ(0u, connection_->Count());
  // 232 encoded bytes in chunks of at most 75 for the new connection's buffer.
  ASSERT_EQ(4u, fresh->Count());
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(nullptr, fresh->At<travo::MessageReceivedEvent_t>(i));
    travo_test::ResponseChunk_t chunk =
        travo_test::ParseChunk(travo_test::UnreadBytes(*fresh->At<travo::MessageReceivedEvent_t>(i)->Buffer()));
    EXPECT_EQ(token, chunk.tokenId);
    EXPECT_EQ(i < 3 ? 75u : 7u, chunk.body.size());
  }
  fresh->Clear();
}

// A client whose connection dropped has lost the chunks that were on their way: its renew
// from the new connection may skip numbers, but never go back, and numbering goes on
// from it. On the channel's own connection a gap is still refused.
TEST_F(SecureChannelSessionsTest, RenewOnANewConnectionMaySkipButNotRepeatSequenceNumbers)
{
  struct Case_t {
    uint32_t renewNumber;
    bool accepted;
  };
  // The channel last saw number 3.
  const Case_t kCases[] = {{4, true}, {50, true}, {0xFFFFFFF0u, true}, {3, false}, {2, false}, {0, false}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.renewNumber);
    TearDown();
    SetUp();
    uint32_t token = OpenChannel(1);
    const Bytes_t request = travo_test::Fixture("request_findservers.bin");
    Receive(travo_test::SymmetricMessage({kChannelId, token, 2, 2}, request));
    Receive(travo_test::SymmetricMessage({kChannelId, token, 3, 3}, request));
    connection_->Clear();
    IntrusivePtr_t<CapturingActor_t> fresh = travo_test::Make<CapturingActor_t>();
    travo_test::OpenChunk_t renewal;
    renewal.channelId = kChannelId;
    renewal.sequenceNumber = c.renewNumber;
    Post(new travo::OpenChannelEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(fresh.get()),
                                       travo_test::BufferOf(travo_test::OpenMessage(renewal, travo_test::OpenRequestBody(1))),
                                       travo::PeerLimits_t{8192, 0, 0}));
    EXPECT_FALSE(Closed());
    if (!c.accepted) {
      // Refused on the new connection alone.
      ASSERT_NE(nullptr, fresh->Last<travo::ChannelSendEvent_t>());
      EXPECT_EQ(travo::BadSequenceNumberInvalid, fresh->Last<travo::ChannelSendEvent_t>()->GetStatus().Value());
      EXPECT_EQ(0u, connection_->Count());
      continue;
    }
    ASSERT_NE(nullptr, fresh->At<travo::ChannelAssignedEvent_t>(0));
    EXPECT_EQ(nullptr, fresh->Last<travo::ChannelSendEvent_t>());
    Receive(travo_test::SymmetricMessage({kChannelId, token, c.renewNumber + 1, 4}, request));
    EXPECT_EQ(3u, discoveryDirector_->CountOf(42));
    EXPECT_FALSE(Closed());
    fresh->Clear();
  }
  TearDown();
  SetUp();
  OpenChannel(1);
  travo_test::OpenChunk_t renewal;
  renewal.channelId = kChannelId;
  renewal.sequenceNumber = 5;
  Receive(travo_test::OpenMessage(renewal, travo_test::OpenRequestBody(1)));
  EXPECT_EQ(travo::BadSequenceNumberInvalid, ErrorSent());
  EXPECT_TRUE(Closed());
}

TEST_F(SecureChannelSessionsTest, ResponseTraceNamesTheSession)
{
  OpenChannel();
  travo_test::TraceRecorder_t recorder;
  Answer(5, travo_test::GuidNodeId(0x10));
  Answer(6, travo_test::NumericNodeId(0, 3));
  std::vector<std::string> lines = recorder.Lines();
  std::string withSession;
  for (const std::string& line : lines) {
    if (line.find("sending Response (Session ID: ") != std::string::npos) withSession = line;
  }
  EXPECT_EQ("Channel (ID 77) sending Response (Session ID: 13121110-1514-1716-1819-1A1B1C1D1E1F, StackRequest ID: 5)",
            withSession);
  // A session id of another kind is not traced, but the answer still goes out.
  EXPECT_EQ(0, std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("ID: 6)") != std::string::npos; }));
  EXPECT_EQ(2u, Chunks().size());
}

TEST_F(SecureChannelSessionsTest, TerminateLetsEverythingGoQuietly)
{
  OpenChannel();
  CapturingActor_t& session = RecordSession<travo::SessionCreatedEvent_t>(1);
  travo_test::TraceRecorder_t recorder;
  channel_->Terminate();
  EXPECT_EQ(0u, session.Count());
  EXPECT_EQ(0u, connection_->Count());
  EXPECT_EQ(0u, channelDirector_->CountOf(54));
  EXPECT_EQ(1u, config_->GetSecureChannelCount());
  EXPECT_TRUE(timers_->Live().empty());
  EXPECT_TRUE(recorder.Lines().empty());
  config_->DecrementSecureChannelCount();
}

TEST_F(SecureChannelSessionsTest, InitialiseNeedsTheWholeConfiguration)
{
  IntrusivePtr_t<travo::SecureChannel_t> channel = travo_test::Make<travo::SecureChannel_t>();
  EXPECT_EQ(travo::BadInvalidArgument,
            channel->Initialise(IntrusivePtr_t<travo::IActorRegistry_t>(config_.get())).Value());
  EXPECT_EQ(travo::BadUnexpectedError,
            channel->Initialise(IntrusivePtr_t<travo::ServerConfiguration_t>(), connection_, 1, travo::PeerLimits_t{8192, 0, 0})
                .Value());
  EXPECT_EQ(1u, config_->GetSecureChannelCount());
}

}  // namespace
