/*
 * Drives a channel director through posted events and checks which channels it creates, keeps,
 * evicts and refuses. Capturing actors play the connections: an opening is posted to the director,
 * the pool runs, and the events that reached the actor tell the outcome, along with the sizes of
 * the director's two lists and the channel count in the configuration. A new channel starts in the
 * list without a session, and session notices move it between the lists, which decides what may be
 * evicted at the limit. Most helpers run the pool themselves, but a test can also stop between the
 * director's step and the channel's.
 */
#include "transport/channel_director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/post_event.h"
#include "tests/support/trace_recorder.h"
#include "tests/transport/support/transport_test_support.h"
#include "transport/channel_assigned_event.h"
#include "transport/channel_closed_event.h"
#include "transport/channel_send_event.h"
#include "transport/director_send_event.h"
#include "transport/message_received_event.h"
#include "transport/open_channel_event.h"
#include "transport/secure_channel.h"
#include "transport/session_assigned_event.h"
#include "transport/session_removed_event.h"

using travo::ChannelDirector_t;
using travo::IntrusivePtr_t;
using travo::SecureChannel_t;
using travo_test::Bytes_t;
using travo_test::CapturingActor_t;
using travo_test::Make;

namespace {

class ChannelDirectorTest : public travo_test::TransportTest {
protected:
  void SetUp() override
  {
    TransportTest::SetUp();
    director_ = Make<ChannelDirector_t>();
    config_->SetChannelDirector(IntrusivePtr_t<travo::IActiveObject_t>(director_.get()));
    ASSERT_EQ(travo::Good, director_->Initialise(config_).Value());
  }
  void TearDown() override
  {
    // Some tests have already terminated the director by the time they get here, so a second
    // Terminate has to be harmless.
    director_->Terminate();
    director_.reset();
    // Captured events hold on to the channels they announced, so they are emptied before the
    // connections and the base fixture go.
    for (auto& connection : connections_) connection->Clear();
    connections_.clear();
    TransportTest::TearDown();
  }

  // A TCP connection without a channel hands its first OpenSecureChannel over.
  CapturingActor_t& Connection()
  {
    // The vector holds pointers to the actors, so references handed out earlier stay valid when a
    // later call makes it grow.
    connections_.push_back(Make<CapturingActor_t>());
    return *connections_.back();
  }
  // Plays the connection's part: posts the opening with the connection and its limits, then runs
  // the pool. On return the director's step and the steps it set off in the channel are done, so
  // the answer has already been captured.
  void Open(CapturingActor_t& connection, const Bytes_t& message, uint32_t sendBufferSize = 8192)
  {
    travo::ScopedPtr_t<travo::OpenChannelEvent_t> event(new travo::OpenChannelEvent_t(
        IntrusivePtr_t<travo::IActiveObject_t>(&connection), travo_test::BufferOf(message),
        travo::PeerLimits_t{sendBufferSize, 0, 0}));
    travo::PostEvent(director_.get(), event);
    Run();
  }
  // A new channel for a new connection; the channel the director attached to it.
  SecureChannel_t* OpenNew(CapturingActor_t& connection)
  {
    // The default chunk names no existing channel, which asks the director for a new one.
    Open(connection, travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
    travo::ChannelAssignedEvent_t* assigned = connection.Last<travo::ChannelAssignedEvent_t>();
    if (assigned == nullptr) return nullptr;
    // The pointer owns nothing. The director's record or the captured assignment event keeps the
    // channel alive, so it must not be used once both are gone.
    return static_cast<SecureChannel_t*>(assigned->Channel().get());
  }
  // Works for the notices that are built from a channel id alone: session assigned, session
  // removed and channel closed.
  template <typename E>
  void Notify(uint32_t channelId)
  {
    travo::ScopedPtr_t<E> event(new E(channelId));
    travo::PostEvent(director_.get(), event);
    Run();
  }
  // Good also stands for "no refusal arrived", so a test that must tell silence from an answer
  // checks the actor's event count as well.
  uint32_t DirectorError(CapturingActor_t& connection)
  {
    travo::DirectorSendEvent_t* event = connection.Last<travo::DirectorSendEvent_t>();
    return event == nullptr ? travo::Good : event->GetStatus().Value();
  }

  IntrusivePtr_t<ChannelDirector_t> director_;
  std::vector<IntrusivePtr_t<CapturingActor_t>> connections_;
};

TEST_F(ChannelDirectorTest, NewChannelsTakeIdsAfterARandomStart)
{
  // Read before anything is opened, so it is the random start itself; the first channel then takes
  // start + 1 and the second start + 2.
  uint32_t start = director_->LastChannelId();
  EXPECT_LE(start, 32767u);
  CapturingActor_t& first = Connection();
  SecureChannel_t* channel = OpenNew(first);
  ASSERT_NE(nullptr, channel);
  EXPECT_EQ(start + 1, channel->ChannelId());
  // The channel read the message itself: its answer went to the connection.
  ASSERT_EQ(std::vector<uint32_t>({44, 62}), first.Ids());
  // Event 44 is the assignment and 62 the answer, so the answer is at index 1.
  travo_test::ResponseChunk_t chunk =
      travo_test::ParseChunk(travo_test::UnreadBytes(*first.At<travo::MessageReceivedEvent_t>(1)->Buffer()));
  EXPECT_EQ(start + 1, chunk.channelId);
  SecureChannel_t* second = OpenNew(Connection());
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(start + 2, second->ChannelId());
  // Neither channel has a session yet, so both count as unassigned.
  EXPECT_EQ(2u, director_->UnassignedCount());
  EXPECT_EQ(2u, config_->GetSecureChannelCount());
}

// A connection that has its next chunk at hand hands it to the channel the moment it
// learns of the channel, possibly before the director's next step.
class EagerConnection_t : public CapturingActor_t {
public:
  using CapturingActor_t::Post;
  // Runs inside the director's own step, at the moment it posts the assignment. The base class
  // captures the event first, which is what lets Last find the assignment right away.
  void Post(travo::ScopedPtr_t<travo::ActorEvent_t>& event) override
  {
    CapturingActor_t::Post(event);
    travo::ChannelAssignedEvent_t* assigned = Last<travo::ChannelAssignedEvent_t>();
    if (assigned == nullptr || next.empty()) return;
    travo::ScopedPtr_t<travo::MessageReceivedEvent_t> chunk(new travo::MessageReceivedEvent_t(travo_test::BufferOf(next)));
    // Emptied before posting so the chunk goes out once: the channel's answer comes through Post
    // too, and the assignment is still there for Last to find.
    next.clear();
    travo::PostEvent(assigned->Channel().get(), chunk);
  }
  Bytes_t next;
};

TEST_F(ChannelDirectorTest, ChannelHasTheFirstChunkOfItsOpeningBeforeItsConnectionLearnsOfIt)
{
  Bytes_t body = travo_test::OpenRequestBody();
  // The request is cut in two, and neither half can be decoded alone; an answer proves that the
  // channel joined them in order.
  Bytes_t firstHalf(body.begin(), body.begin() + body.size() / 2);
  travo_test::OpenChunk_t first;
  first.chunkType = 'C';
  travo_test::OpenChunk_t last;
  // Follows the first chunk's number. Had the director announced the channel before handing it the
  // first chunk, this one would arrive ahead of it and be out of sequence.
  last.sequenceNumber = 2;
  IntrusivePtr_t<EagerConnection_t> connection = Make<EagerConnection_t>();
  // Registered like the actors from Connection, so TearDown clears its captured events too.
  connections_.push_back(connection);
  connection->next = travo_test::OpenMessage(last, Bytes_t(body.begin() + body.size() / 2, body.end()));
  Open(*connection, travo_test::OpenMessage(first, firstHalf));
  // Answered once, with no Error.
  ASSERT_EQ(std::vector<uint32_t>({44, 62}), connection->Ids());
  travo_test::ResponseChunk_t chunk =
      travo_test::ParseChunk(travo_test::UnreadBytes(*connection->At<travo::MessageReceivedEvent_t>(1)->Buffer()));
  EXPECT_EQ(1u, chunk.requestId);
}

TEST_F(ChannelDirectorTest, FullDirectorEvictsTheChannelLongestWithoutASession)
{
  config_->SetMaxSecureChannels(3);
  CapturingActor_t& a = Connection();
  CapturingActor_t& b = Connection();
  CapturingActor_t& c = Connection();
  SecureChannel_t* channelA = OpenNew(a);
  SecureChannel_t* channelB = OpenNew(b);
  SecureChannel_t* channelC = OpenNew(c);
  ASSERT_TRUE(channelA && channelB && channelC);
  // A gains a session and loses it again: it queues behind B and C.
  Notify<travo::SessionAssignedEvent_t>(channelA->ChannelId());
  EXPECT_EQ(1u, director_->AssignedCount());
  Notify<travo::SessionRemovedEvent_t>(channelA->ChannelId());
  EXPECT_EQ(0u, director_->AssignedCount());

  // The limit of 3 is reached and the queue now reads B, C, A, so the next opening pushes out B,
  // although A was opened first.
  CapturingActor_t& d = Connection();
  ASSERT_NE(nullptr, OpenNew(d));
  // B was closed: its connection heard of it first, and the director dropped its record.
  EXPECT_EQ(1u, b.CountOf(54));
  EXPECT_EQ(1u, b.CountOf(65));
  EXPECT_EQ(0u, a.CountOf(54));
  EXPECT_EQ(0u, c.CountOf(54));
  // C, A and the new channel remain. The configuration's count is back at 3 because B finished
  // closing while the pool ran.
  EXPECT_EQ(3u, director_->UnassignedCount());
  EXPECT_EQ(3u, config_->GetSecureChannelCount());
}

// Evicted while it waits for the rest of its opening, a channel must still close: no
// record of it is left that would ever end it otherwise.
TEST_F(ChannelDirectorTest, ChannelStillWaitingForItsOpeningIsEvictedAndCloses)
{
  config_->SetMaxSecureChannels(1);
  CapturingActor_t& waiting = Connection();
  Bytes_t body = travo_test::OpenRequestBody();
  travo_test::OpenChunk_t first;
  first.chunkType = 'C';
  // Only the intermediate half is sent, so the channel is created and attached but has no complete
  // request to answer.
  Open(waiting, travo_test::OpenMessage(first, Bytes_t(body.begin(), body.begin() + body.size() / 2)));
  ASSERT_NE(nullptr, waiting.Last<travo::ChannelAssignedEvent_t>());
  EXPECT_EQ(1u, config_->GetSecureChannelCount());
  ASSERT_NE(nullptr, OpenNew(Connection()));
  EXPECT_EQ(1u, waiting.CountOf(65));
  // Two channels were counted in, so a count of 1 shows that the evicted one really closed and
  // gave its place back.
  EXPECT_EQ(1u, config_->GetSecureChannelCount());
  EXPECT_EQ(1u, director_->UnassignedCount());
}

TEST_F(ChannelDirectorTest, ShutdownTerminatesAnEvictedChannelThatHasNotClosedYet)
{
  config_->SetMaxSecureChannels(1);
  ASSERT_NE(nullptr, OpenNew(Connection()));
  CapturingActor_t& next = Connection();
  // Posted by hand instead of through Open, which would run the pool on and let the evicted
  // channel close.
  travo::ScopedPtr_t<travo::OpenChannelEvent_t> event(
      new travo::OpenChannelEvent_t(IntrusivePtr_t<travo::IActiveObject_t>(&next),
                                    travo_test::BufferOf(travo_test::OpenMessage({}, travo_test::OpenRequestBody())),
                                    travo::PeerLimits_t{8192, 0, 0}));
  travo::PostEvent(director_.get(), event);
  // Only the director runs before the pool stops: the evicted channel never hears of it.
  ASSERT_TRUE(pool_->RunNext());
  // The new channel is counted already and the evicted one still is, so the count stands above the
  // limit of 1 until the eviction is carried out.
  EXPECT_EQ(2u, config_->GetSecureChannelCount());
  director_->Terminate();
  // No live timer is left, so Terminate reached the evicted channel as well as its replacement.
  EXPECT_TRUE(timers_->Live().empty());
  // Neither channel went through its normal closing, so the test takes both off the count itself.
  for (int i = 0; i < 2; ++i) config_->DecrementSecureChannelCount();
}

TEST_F(ChannelDirectorTest, FullDirectorWithOnlySessionChannelsRefuses)
{
  config_->SetMaxSecureChannels(2);
  SecureChannel_t* first = OpenNew(Connection());
  SecureChannel_t* second = OpenNew(Connection());
  ASSERT_TRUE(first && second);
  Notify<travo::SessionAssignedEvent_t>(first->ChannelId());
  Notify<travo::SessionAssignedEvent_t>(second->ChannelId());
  // Both places are held by channels with sessions, which are not candidates for eviction, so the
  // newcomer is the one turned away.
  CapturingActor_t& refused = Connection();
  Open(refused, travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
  EXPECT_EQ(std::vector<uint32_t>{43}, refused.Ids());
  EXPECT_EQ(travo::BadSecureChannelIdInvalid, DirectorError(refused));
  EXPECT_EQ(2u, director_->AssignedCount());
}

TEST_F(ChannelDirectorTest, LimitOfZeroRefusesEveryChannel)
{
  // At zero the director is full from the start and has no channel to evict, so the refusal must
  // not depend on finding one.
  config_->SetMaxSecureChannels(0);
  CapturingActor_t& connection = Connection();
  Open(connection, travo_test::OpenMessage({}, travo_test::OpenRequestBody()));
  EXPECT_EQ(travo::BadSecureChannelIdInvalid, DirectorError(connection));
  EXPECT_EQ(0u, config_->GetSecureChannelCount());
}

TEST_F(ChannelDirectorTest, UnknownChannelIdIsRefused)
{
  SecureChannel_t* channel = OpenNew(Connection());
  ASSERT_NE(nullptr, channel);
  CapturingActor_t& other = Connection();
  // The one channel open has the id start + 1, so an id 100 higher matches nothing. Naming an id
  // must lead to a refusal, not to a new channel.
  Open(other, travo_test::OpenMessage({channel->ChannelId() + 100}, travo_test::OpenRequestBody(1)));
  EXPECT_EQ(std::vector<uint32_t>{43}, other.Ids());
  EXPECT_EQ(travo::BadSecureChannelIdInvalid, DirectorError(other));
}

TEST_F(ChannelDirectorTest, ReconnectingClientRebindsItsChannel)
{
  CapturingActor_t& old = Connection();
  SecureChannel_t* channel = OpenNew(old);
  ASSERT_NE(nullptr, channel);
  travo_test::ResponseChunk_t opened =
      travo_test::ParseChunk(travo_test::UnreadBytes(*old.At<travo::MessageReceivedEvent_t>(1)->Buffer()));
  uint32_t tokenId = travo_test::ParseOpenResponse(opened.body).tokenId;
  // Emptied so that a later count of 0 shows nothing was sent to the old connection after the
  // move.
  old.Clear();

  CapturingActor_t& fresh = Connection();
  travo_test::OpenChunk_t renewal;
  renewal.channelId = channel->ChannelId();
  // The channel took number 1 with its opening, so the renewal must go beyond it. The request id
  // of 7 is there to be recognised in the answer.
  renewal.sequenceNumber = 2;
  renewal.requestId = 7;
  Open(fresh, travo_test::OpenMessage(renewal, travo_test::OpenRequestBody(1)), 9000);
  // Attached, then answered on the new connection; the old one hears nothing.
  ASSERT_EQ(std::vector<uint32_t>({44, 62}), fresh.Ids());
  // The same object, not a new channel under the old id.
  EXPECT_EQ(channel, fresh.At<travo::ChannelAssignedEvent_t>(0)->Channel().get());
  travo_test::ResponseChunk_t renewed =
      travo_test::ParseChunk(travo_test::UnreadBytes(*fresh.At<travo::MessageReceivedEvent_t>(1)->Buffer()));
  EXPECT_EQ("OPN", renewed.type);
  EXPECT_EQ(7u, renewed.requestId);
  // A renewal issues a new token, so the id must differ from the one in the first answer.
  EXPECT_NE(tokenId, travo_test::ParseOpenResponse(renewed.body).tokenId);
  EXPECT_EQ(0u, old.Count());
  EXPECT_EQ(1u, director_->UnassignedCount());
}

// Under policy None the channel id is all a stranger needs to name another client's
// channel: whatever it sends from its own connection, short of a renew that passes every
// check, is refused there and leaves the channel working for its client.
TEST_F(ChannelDirectorTest, AStrangerNamingAChannelCannotTakeItOver)
{
  struct Case_t {
    const char* what;
    bool symmetric;  // a MSG or CLO chunk rather than an OPN renew
    const char* type;
    uint32_t sequenceNumber;
    char chunkType;
    uint32_t expected;
  };
  // The opening used sequence number 1, so the first case repeats a number already taken. The
  // others use 2, which would be in sequence, so they are refused for their kind and not for their
  // number.
  const Case_t kCases[] = {
      {"a renew whose number does not go forward", false, "OPN", 1, 'F', travo::BadSequenceNumberInvalid},
      {"the first chunk of a renew", false, "OPN", 2, 'C', travo::BadTcpMessageTypeInvalid},
      {"a request", true, "MSG", 2, 'F', travo::BadTcpMessageTypeInvalid},
      {"a closing", true, "CLO", 2, 'F', travo::BadTcpMessageTypeInvalid},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new channel for each case, so that one case cannot disturb the sequence numbers of the
    // next.
    CapturingActor_t& old = Connection();
    SecureChannel_t* channel = OpenNew(old);
    ASSERT_NE(nullptr, channel);
    old.Clear();

    CapturingActor_t& stranger = Connection();
    Bytes_t message;
    if (c.symmetric) {
      travo_test::SymmetricChunk_t chunk;
      chunk.channelId = channel->ChannelId();
      chunk.sequenceNumber = c.sequenceNumber;
      chunk.chunkType = c.chunkType;
      chunk.type = c.type;
      message = travo_test::SymmetricMessage(chunk, Bytes_t());
    } else {
      travo_test::OpenChunk_t chunk;
      chunk.channelId = channel->ChannelId();
      chunk.sequenceNumber = c.sequenceNumber;
      chunk.chunkType = c.chunkType;
      message = travo_test::OpenMessage(chunk, travo_test::OpenRequestBody(1));
    }
    Open(stranger, message);
    // A single event, the refusal, means no assignment came: the stranger was never attached to
    // the channel.
    ASSERT_EQ(1u, stranger.Count());
    ASSERT_NE(nullptr, stranger.Last<travo::ChannelSendEvent_t>());
    EXPECT_EQ(c.expected, stranger.Last<travo::ChannelSendEvent_t>()->GetStatus().Value());
    EXPECT_EQ(0u, old.Count());

    // The channel's own client renews on its own connection and is answered there.
    travo_test::OpenChunk_t renewal;
    renewal.channelId = channel->ChannelId();
    // Three of the cases already sent number 2 from the stranger's connection. That it is accepted
    // here shows a refused chunk does not use up the client's next number.
    renewal.sequenceNumber = 2;
    travo::ScopedPtr_t<travo::MessageReceivedEvent_t> received(new travo::MessageReceivedEvent_t(
        travo_test::BufferOf(travo_test::OpenMessage(renewal, travo_test::OpenRequestBody(1)))));
    // Goes straight to the channel, as from a connection that already has one, without passing the
    // director.
    travo::PostEvent(channel, received);
    Run();
    ASSERT_EQ(1u, old.Count());
    ASSERT_NE(nullptr, old.Last<travo::MessageReceivedEvent_t>());
    EXPECT_EQ("OPN", travo_test::ParseChunk(travo_test::UnreadBytes(*old.Last<travo::MessageReceivedEvent_t>()->Buffer())).type);
    EXPECT_EQ(1u, stranger.Count());
  }
}

TEST_F(ChannelDirectorTest, NoticesAboutUnknownChannelsAreOnlyTraced)
{
  SecureChannel_t* channel = OpenNew(Connection());
  ASSERT_NE(nullptr, channel);
  travo_test::TraceRecorder_t recorder;
  // Four notices in an order that matters. The first names an id nobody has; the removal finds the
  // channel without a session; the next assignment succeeds; the repeated one no longer finds it
  // among the unassigned. That makes two failed assignments and one failed removal.
  Notify<travo::SessionAssignedEvent_t>(channel->ChannelId() + 1);
  Notify<travo::SessionRemovedEvent_t>(channel->ChannelId());
  Notify<travo::SessionAssignedEvent_t>(channel->ChannelId());
  Notify<travo::SessionAssignedEvent_t>(channel->ChannelId());
  std::vector<std::string> lines = recorder.Lines();
  EXPECT_EQ(2, std::count(lines.begin(), lines.end(),
                          "A session has been assigned to a channel but the channel was not found"));
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(),
                          "A session has been removed from a channel but the channel was not found"));
  EXPECT_EQ(1u, director_->AssignedCount());
  EXPECT_EQ(0u, director_->UnassignedCount());
  // These notices leave trace lines but no error reports.
  EXPECT_EQ(0u, recorder.Reports().size());
}

TEST_F(ChannelDirectorTest, ClosedChannelIsForgottenFromEitherList)
{
  SecureChannel_t* first = OpenNew(Connection());
  SecureChannel_t* second = OpenNew(Connection());
  ASSERT_TRUE(first && second);
  // Puts the first channel in the assigned list while the second stays unassigned, so the two
  // closings search different lists.
  Notify<travo::SessionAssignedEvent_t>(first->ChannelId());
  Notify<travo::ChannelClosedEvent_t>(first->ChannelId());
  Notify<travo::ChannelClosedEvent_t>(second->ChannelId());
  // Ids start at 32767 at most, so after two channels this one cannot belong to either.
  Notify<travo::ChannelClosedEvent_t>(12345678);
  EXPECT_EQ(0u, director_->AssignedCount());
  EXPECT_EQ(0u, director_->UnassignedCount());
  // The director has dropped its records, so its own Terminate no longer reaches these two and the
  // test ends them. The captured assignments still keep them alive.
  first->Terminate();
  second->Terminate();
}

TEST_F(ChannelDirectorTest, MalformedOpeningsAreRefused)
{
  struct Case_t {
    const char* name;
    bool withBuffer;
    bool withConnection;
    Bytes_t message;
    uint32_t report;
    uint32_t toConnection;  // Good: nothing is posted
  };
  // Three bytes are too few for a four-byte channel id, and there the connection is told. Without
  // a buffer or a connection the fault is only reported, even when there is a connection that
  // could be told.
  const Case_t kCases[] = {
      {"no channel id", true, true, travo_test::Message("OPN", 'F', Bytes_t(3)), travo::BadDecodingError,
       travo::BadDecodingError},
      {"no buffer", false, true, Bytes_t(), travo::BadUnexpectedError, travo::Good},
      {"no connection", true, false, travo_test::OpenMessage({}, travo_test::OpenRequestBody()),
       travo::BadUnexpectedError, travo::Good},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that it counts the reports of that case alone.
    travo_test::TraceRecorder_t recorder;
    CapturingActor_t& connection = Connection();
    travo::ScopedPtr_t<travo::OpenChannelEvent_t> event(new travo::OpenChannelEvent_t(
        c.withConnection ? IntrusivePtr_t<travo::IActiveObject_t>(&connection) : IntrusivePtr_t<travo::IActiveObject_t>(),
        c.withBuffer ? travo_test::BufferOf(c.message) : IntrusivePtr_t<travo::IBuffer_t>(),
        travo::PeerLimits_t{8192, 0, 0}));
    travo::PostEvent(director_.get(), event);
    Run();
    EXPECT_EQ(1u, recorder.CountReports(c.report));
    EXPECT_EQ(c.toConnection, DirectorError(connection));
    // The status alone reads Good both for silence and for a Good answer; the count settles that
    // nothing was posted.
    EXPECT_EQ(c.toConnection == travo::Good ? 0u : 1u, connection.Count());
    EXPECT_EQ(0u, config_->GetSecureChannelCount());
  }
}

TEST_F(ChannelDirectorTest, TerminateEndsChannelsWithoutSessionsFirst)
{
  // Opened first and then given a session, so ending channels in order of creation would fail the
  // checks below.
  SecureChannel_t* withSession = OpenNew(Connection());
  SecureChannel_t* without = OpenNew(Connection());
  ASSERT_TRUE(withSession && without);
  Notify<travo::SessionAssignedEvent_t>(withSession->ChannelId());
  // Each open channel made its own timer and then its token's.
  ASSERT_EQ(4u, timers_->timers.size());
  director_->Terminate();
  std::vector<travo_test::ManualTimerProvider_t::Timer_t*> deleted = timers_->deletions;
  ASSERT_EQ(4u, deleted.size());
  // Turns a timer into its place in the order of creation, which tells whose it is: 0 and 1 belong
  // to the first channel, 2 and 3 to the second. Order within a pair is left open.
  auto indexOf = [this](travo_test::ManualTimerProvider_t::Timer_t* timer) {
    for (size_t i = 0; i < timers_->timers.size(); ++i) {
      if (timers_->timers[i].get() == timer) return i;
    }
    return timers_->timers.size();
  };
  // The second channel's timers (2 and 3) go before the first's (0 and 1).
  EXPECT_GE(indexOf(deleted[0]), 2u);
  EXPECT_GE(indexOf(deleted[1]), 2u);
  EXPECT_LT(indexOf(deleted[2]), 2u);
  EXPECT_LT(indexOf(deleted[3]), 2u);
  EXPECT_EQ(0u, director_->AssignedCount() + director_->UnassignedCount());
  // Nobody was told.
  EXPECT_EQ(0u, pool_->Pending());
  // The channels were ended without closing, so they are still counted and are taken off here.
  for (int i = 0; i < 2; ++i) config_->DecrementSecureChannelCount();
}

}  // namespace
