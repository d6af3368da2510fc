/*
 * Plays client and subscription against a session and checks which PublishRequest each
 * notification answers, what the channel receives and what the session retains. Apart from the
 * queue test, which runs threads against a bare queue, the tests build a fresh bed and read
 * results back from the events its recording channels and subscriptions collected. A request is
 * either handed to a waiting subscription or queued until one asks, and the helpers drive both
 * sides of that exchange. A request counts as open until it is answered, and the later tests
 * follow it through closing, deletion and handing back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/session/support/session_test_bed.h"
#include "tests/support/trace_recorder.h"
#include "types/notification_structures.h"
#include "types/publish_messages.h"
#include "types/service_fault.h"

using namespace travo;
using namespace travo_test;

namespace {

// A subscription's PublishResponse: sequence number 0 makes a keep-alive.
IntrusivePtr_t<PublishResponse_t> Notification(uint32_t subscriptionId, uint32_t sequenceNumber,
                                               IntrusivePtr_t<Structure_t> content = IntrusivePtr_t<Structure_t>())
{
  IntrusivePtr_t<PublishResponse_t> response = Make<PublishResponse_t>();
  response->SubscriptionId() = subscriptionId;
  response->NotificationMessage().SequenceNumber() = sequenceNumber;
  // A keep-alive skips this block, so its notification data stays as the fresh response has it and
  // nothing is there to retain.
  if (sequenceNumber != 0) {
    IntrusivePtr_t<ExtensibleParameter_t> data = Make<ExtensibleParameter_t>();
    // Tests that don't care about the content get a data change, a kind the session sends; an
    // empty one would be refused only if its type were unknown.
    data->Payload() = content.is_set() ? content : IntrusivePtr_t<Structure_t>(Make<DataChangeNotification_t>());
    EXPECT_EQ(response->NotificationMessage().NotificationData().Initialise(1), Good);
    response->NotificationMessage().NotificationData()[0] = data;
  }
  return response;
}

// Speaks for a subscription that has something to send. The session gives it the oldest queued
// request at once, or notes it as waiting with this priority when the queue is empty.
void NeedsRequest(SessionTestBed_t& bed, Session_t& session, uint32_t subscriptionId, uint8_t priority)
{
  ScopedPtr_t<PublishRequestNeededEvent_t> event(new PublishRequestNeededEvent_t(subscriptionId, priority));
  bed.Send(&session, event);
}

// Declared ahead because Respond calls it. The default for the acknowledgements stands here and
// not at the definition, since C++ lets a default argument be given only once in a scope.
void Publish(SessionTestBed_t& bed, Session_t& session, uint32_t requestId,
             std::initializer_list<std::pair<uint32_t, uint32_t>> acknowledgements = {});

// A subscription's answer to the request, or to a request it takes from the queue as a
// subscription does at its publishing tick.
void Respond(SessionTestBed_t& bed, Session_t& session, const IntrusivePtr_t<PublishResponse_t>& response,
             IntrusivePtr_t<PendingPublishRequest_t> pending = IntrusivePtr_t<PendingPublishRequest_t>())
{
  // This path needs a session that owns a subscription and has none waiting. Otherwise request 900
  // would be answered or assigned instead of queued, and TakeFirst would find nothing. If requests
  // are queued already, the oldest of them is taken and 900 stays behind.
  if (!pending.is_set()) {
    Publish(bed, session, 900);
    pending = session.PublishRequests()->TakeFirst();
    ASSERT_TRUE(pending.is_set());
  }
  ScopedPtr_t<PublishResponseEvent_t> event(new PublishResponseEvent_t());
  event->Response() = response;
  // The response travels with the request it answers, so the session knows which request id to use
  // and which open request to close.
  event->PendingRequest() = pending;
  bed.Send(&session, event);
}

// Sends a PublishRequest on the bed's first channel. Each pair is a subscription id followed by a
// sequence number, and the order is kept because the results come back in the same order.
void Publish(SessionTestBed_t& bed, Session_t& session, uint32_t requestId,
             std::initializer_list<std::pair<uint32_t, uint32_t>> acknowledgements)
{
  IntrusivePtr_t<PublishRequest_t> request = bed.NewRequest<PublishRequest_t>(requestId);
  // The array is sized even for an empty list, so a request without acknowledgements carries an
  // array of length 0.
  EXPECT_EQ(request->SubscriptionAcknowledgements().Initialise(int32_t(acknowledgements.size())), Good);
  uint32_t i = 0;
  for (const std::pair<uint32_t, uint32_t>& acknowledgement : acknowledgements) {
    IntrusivePtr_t<SubscriptionAcknowledgment_t> made = Make<SubscriptionAcknowledgment_t>();
    made->SubscriptionId() = acknowledgement.first;
    made->SequenceNumber() = acknowledgement.second;
    request->SubscriptionAcknowledgements()[i++] = made;
  }
  bed.Deliver<PublishRequestEvent_t>(&session, request, bed.channel.get());
}

// Turns the results into plain numbers so that one comparison checks their count, order and values
// together.
std::vector<uint32_t> Codes(const ArrayUA_t<StatusCode_t>& results)
{
  std::vector<uint32_t> codes;
  for (uint32_t i = 0; i < results.Count(); ++i) codes.push_back(results[i]->Value().Value());
  return codes;
}

// Does for sequence numbers what Codes does for status codes, so a whole list can be compared in
// one step.
std::vector<uint32_t> Numbers(const ArrayUA_t<UInt32_t>& numbers)
{
  std::vector<uint32_t> values;
  for (uint32_t i = 0; i < numbers.Count(); ++i) values.push_back(numbers[i]->Value());
  return values;
}

}  // namespace

// With no subscription nothing could ever answer the request, so it must not enter the queue. The
// answer carries the request's own id, 110.
TEST(PublishTest, APublishWithoutSubscriptionsIsAnsweredAtOnce)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  Publish(bed, *session, 110);
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadNoSubscription);
  EXPECT_EQ(SessionTestBed_t::LastResponse(*bed.channel)->GetRequestId(), 110u);
  EXPECT_EQ(session->PublishRequests()->Count(), 0u);
}

TEST(PublishTest, TheQueueKeepsItsBoundByAnsweringTheOldestRequest)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Subscribe(*session);
  // Ids 200 to 214 fill the queue to its bound of 15. The subscription has not asked for a
  // request, so none leaves the queue and none is answered.
  for (uint32_t id = 0; id < 15; ++id) Publish(bed, *session, 200 + id);
  EXPECT_EQ(bed.channel->Count(), 0u);
  EXPECT_EQ(session->PublishRequests()->Count(), 15u);

  TraceRecorder_t recorder;
  // Request 215 is the sixteenth. It takes a place in the queue and 200, the oldest, is answered
  // in its stead, so the count stays at 15.
  Publish(bed, *session, 215);
  ASSERT_EQ(bed.channel->Count(), 1u);
  ResponseMessage_t* fault = SessionTestBed_t::LastResponse(*bed.channel);
  EXPECT_EQ(fault->GetRequestId(), 200u);
  // The request handle is the id plus 1000 here, so 1200 shows that the fault answers request 200
  // and not 215, which caused it.
  EXPECT_EQ(fault->GetResponseHeader().GetRequestHandle().Value(), 1200u);
  EXPECT_EQ(fault->GetResponseHeader().GetServiceResult().Value().Value(), BadTooManyPublishRequests);
  EXPECT_EQ(session->PublishRequests()->Count(), 15u);
  std::string expected = std::string("Session (ID ") + session->SessionIdText() +
                         ") sent PublishResponse (OpcUa_BadTooManyPublishRequests) (StackRequest ID: 200)";
  // Other lines may be traced as well, so the expected one is searched for among them instead of
  // being compared by position.
  bool traced = false;
  for (const std::string& line : recorder.Lines()) traced = traced || line == expected;
  EXPECT_TRUE(traced);

  // A limit of 0 still keeps no more than one request waiting.
  bed.configuration->SetMaxPublishRequestsPerSession(0);
  // Cleared so that the count below covers only the answers that request 216 sets off.
  bed.channel->Clear();
  Publish(bed, *session, 216);
  EXPECT_EQ(session->PublishRequests()->Count(), 1u);
  // The queue held 201 to 215 and 216 came on top. Keeping one of these 16 means 15 answers from a
  // single publish, so a lowered limit takes effect on requests already queued.
  EXPECT_EQ(bed.channel->Count(), 15u);
}

TEST(PublishTest, AWaitingSubscriptionOfTheHighestPriorityGetsTheNextRequest)
{
  struct Case_t {
    const char* what;
    uint8_t first;
    uint8_t second;
    // Index of the winner in the order of subscribing, 0 for a and 1 for b, which makes 1 - chosen
    // the index of the loser.
    size_t chosen;
  };
  // Read as a signed byte, 200 would be -56 and lose to 5, so the first two rows fail if the
  // comparison is signed. Having the winner once in each place also rules out a choice by order
  // alone.
  const Case_t kCases[] = {
      {"the higher priority wins", 5, 200, 1},
      {"priorities compare unsigned", 200, 5, 0},
      {"among equals the one that asked first", 9, 9, 0},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    uint32_t a = bed.Subscribe(*session);
    uint32_t b = bed.Subscribe(*session);
    NeedsRequest(bed, *session, a, c.first);
    NeedsRequest(bed, *session, b, c.second);
    // Both must be waiting before the request arrives. Had one been queued earlier, the first to
    // ask would have received it whatever its priority.
    ASSERT_EQ(session->WaitingSubscriptionCount(), 2u);

    Publish(bed, *session, 120);
    EventSink_t& chosen = bed.Subscription(c.chosen);
    EventSink_t& other = bed.Subscription(1 - c.chosen);
    PublishRequestAssignedEvent_t* assigned = chosen.Last<PublishRequestAssignedEvent_t>();
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(assigned->PendingRequest()->RequestId(), 120u);
    EXPECT_EQ(assigned->PendingRequest()->RequestHandle(), 1120u);
    EXPECT_EQ(other.CountOf<PublishRequestAssignedEvent_t>(), 0u);
    // Only the winner leaves the waiting list. The loser keeps its place for a later request.
    EXPECT_EQ(session->WaitingSubscriptionCount(), 1u);
    EXPECT_EQ(session->PublishRequests()->Count(), 0u);
  }
}

TEST(PublishTest, AQueuedRequestWaitsForTheNextSubscriptionThatAsks)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t high = bed.Subscribe(*session);
  uint32_t low = bed.Subscribe(*session);
  NeedsRequest(bed, *session, high, 20);
  Publish(bed, *session, 130);  // taken by the waiting one at once
  ASSERT_EQ(bed.Subscription(0).CountOf<PublishRequestAssignedEvent_t>(), 1u);
  // Receiving request 130 ended the wait, so the subscription has to ask again before it can be
  // given 131.
  NeedsRequest(bed, *session, high, 20);
  Publish(bed, *session, 131);
  Publish(bed, *session, 132);  // nobody waits: queued
  ASSERT_EQ(session->PublishRequests()->Count(), 1u);
  // This one finds 132 in the queue and takes it at once, its third assignment after 130 and 131.
  // The next line finds the queue empty, so low is left waiting.
  NeedsRequest(bed, *session, high, 20);
  NeedsRequest(bed, *session, low, 10);
  // The first to ask got the queued request; the next one keeps waiting.
  EXPECT_EQ(bed.Subscription(0).CountOf<PublishRequestAssignedEvent_t>(), 3u);
  EXPECT_EQ(bed.Subscription(0).Last<PublishRequestAssignedEvent_t>()->PendingRequest()->RequestId(), 132u);
  EXPECT_EQ(bed.Subscription(1).CountOf<PublishRequestAssignedEvent_t>(), 0u);
  EXPECT_EQ(session->WaitingSubscriptionCount(), 1u);

  // A subscription asking twice waits once.
  NeedsRequest(bed, *session, low, 10);
  // A second entry would let the subscription draw two requests for one need.
  EXPECT_EQ(session->WaitingSubscriptionCount(), 1u);
  // One the session does not know asks in vain.
  NeedsRequest(bed, *session, 999999, 250);
  // Were the unknown id let in, the count would be 2, and its priority of 250 would win the next
  // request over the real subscription's 10.
  EXPECT_EQ(session->WaitingSubscriptionCount(), 1u);
}

TEST(PublishTest, AcknowledgementsReleaseRetainedMessagesOnce)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t id = bed.Subscribe(*session);
  // No request is passed, so Respond publishes one and takes it from the queue. This must happen
  // before the subscription asks below, since a waiting subscription would get that request
  // itself.
  Respond(bed, *session, Notification(id, 1));
  Respond(bed, *session, Notification(id, 2));
  ASSERT_EQ(session->RetainedResponseCount(), 2u);

  // The subscription waits first so that request 140 is assigned to it, which is how the test gets
  // to see the acknowledgement results.
  NeedsRequest(bed, *session, id, 0);
  // The first entry releases message 1 and its repeat finds nothing left. The third names a
  // subscription the session does not own, and the fourth a number that was never sent. Message 2
  // is not acknowledged for its own subscription, so one message stays retained.
  Publish(bed, *session, 140, {{id, 1}, {id, 1}, {id + 50, 2}, {id, 7}});
  PublishRequestAssignedEvent_t* assigned = bed.Subscription(0).Last<PublishRequestAssignedEvent_t>();
  ASSERT_NE(assigned, nullptr);
  EXPECT_EQ(Codes(assigned->PendingRequest()->AcknowledgementResults()),
            (std::vector<uint32_t>{Good, BadSequenceNumberUnknown, BadSubscriptionIdInvalid,
                                   BadSequenceNumberUnknown}));
  EXPECT_EQ(session->RetainedResponseCount(), 1u);
}

TEST(PublishTest, NotificationsAreSentAndTheNewestOnesKeptForRepublish)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t a = bed.Subscribe(*session);
  uint32_t b = bed.Subscribe(*session);
  // Odd numbers go to a and even ones to b, five each. Together they reach the bound of 10, which
  // the session's subscriptions share.
  for (uint32_t n = 1; n <= 10; ++n) Respond(bed, *session, Notification(n % 2 ? a : b, n));
  EXPECT_EQ(session->RetainedResponseCount(), 10u);
  ASSERT_EQ(bed.channel->Count(), 10u);

  // The eleventh pushes out the oldest, whichever subscription it belongs to.
  IntrusivePtr_t<PublishResponse_t> eleventh = Notification(a, 11);
  Respond(bed, *session, eleventh);
  EXPECT_EQ(session->RetainedResponseCount(), 10u);
  // Message 1 was pushed out, which leaves a with 3, 5, 7 and 9 plus the new 11. The list counts
  // the message being sent and leaves out b's numbers, although those are still retained.
  EXPECT_EQ(Numbers(eleventh->AvailableSequenceNumbers()), (std::vector<uint32_t>{3, 5, 7, 9, 11}));
  ASSERT_EQ(bed.channel->Count(), 11u);
  // The session sends the subscription's own response object, so the numbers and the session id
  // checked here were written into it on the way.
  EXPECT_EQ(SessionTestBed_t::LastResponse(*bed.channel), eleventh.get());
  EXPECT_TRUE(*eleventh->GetSessionId() == *session->SessionId());
}

TEST(PublishTest, AKeepAliveIsSentAsTheSubscriptionMadeIt)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t id = bed.Subscribe(*session);
  Respond(bed, *session, Notification(id, 1));
  IntrusivePtr_t<PublishResponse_t> keepAlive = Notification(id, 0);
  // The subscription fills this list itself for a keep-alive. For a notification the session
  // writes it, as the previous test shows.
  ASSERT_EQ(keepAlive->AvailableSequenceNumbers().Initialise(1), Good);
  keepAlive->AvailableSequenceNumbers()[0] = Make<UInt32_t>();
  Respond(bed, *session, keepAlive);
  // The one retained message is number 1. A keep-alive holds no notification, so it is not kept
  // and could not push out a real message.
  EXPECT_EQ(session->RetainedResponseCount(), 1u);
  EXPECT_EQ(keepAlive->AvailableSequenceNumbers().Count(), 1u);
  EXPECT_EQ(SessionTestBed_t::LastResponse(*bed.channel), keepAlive.get());
}

TEST(PublishTest, OnlyTheKnownKindsOfNotificationGoOut)
{
  struct Case_t {
    const char* what;
    IntrusivePtr_t<Structure_t> content;
    bool sent;
  };
  // A real status is set so that the payload looks like one a subscription sends when its lifetime
  // has run out.
  IntrusivePtr_t<StatusChangeNotification_t> statusChange = Make<StatusChangeNotification_t>();
  statusChange->Status() = Status_t(BadTimeout);
  // The second payload is a Structure_t too, so the parameter accepts it and only the session's
  // check of the kind can stop it.
  const Case_t kCases[] = {
      {"a status change", statusChange, true},
      {"a notification message where notification data belongs", Make<NotificationMessage_t>(), false},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    uint32_t id = bed.Subscribe(*session);
    IntrusivePtr_t<PublishResponse_t> response = Notification(id, 1, c.content);
    Respond(bed, *session, response);
    // A message that is not sent still answers its request, with a fault.
    ASSERT_EQ(bed.channel->Count(), 1u);
    // Comparing pointers tells the two outcomes apart: either the subscription's own response went
    // out or the session put a fault in its place.
    EXPECT_EQ(SessionTestBed_t::LastResponse(*bed.channel) == response.get(), c.sent);
    EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), c.sent ? uint32_t(Good) : uint32_t(BadUnexpectedError));
    // A message that was refused is not retained either, so a client can't fetch it later through
    // Republish.
    EXPECT_EQ(session->RetainedResponseCount(), c.sent ? 1u : 0u);
    // Sent or refused, the request is used up. If it stayed open, it would be answered again when
    // the last subscription goes.
    EXPECT_EQ(session->OpenPublishRequestCount(), 0u);
  }
}

TEST(PublishTest, RepublishHandsOutARetainedMessageUntilItIsAcknowledged)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t id = bed.Subscribe(*session);
  IntrusivePtr_t<PublishResponse_t> kept = Notification(id, 4);
  Respond(bed, *session, kept);
  // Removes the first sending of message 4 so that only the Republish answers remain on the
  // channel.
  bed.channel->Clear();

  struct Case_t {
    uint32_t subscriptionId;
    uint32_t sequenceNumber;
    uint32_t expected;
    size_t toldBefore;  // Republish events the subscription had before this one
  };
  // The rows share one session and must run in this order, because toldBefore counts the events
  // left by the rows above. It goes 0, 1, 2, 3, as each of the first three reaches the
  // subscription.
  const Case_t kCases[] = {
      {id, 4, Good, 0},
      {id, 4, Good, 1},  // an answer lost again can be asked for again
      {id, 5, BadMessageNotAvailable, 2},
      {id + 1, 4, BadSubscriptionIdInvalid, 3},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.expected);
    IntrusivePtr_t<RepublishRequest_t> request = bed.NewRequest<RepublishRequest_t>(150);
    request->SubscriptionId() = c.subscriptionId;
    request->RetransmitSequenceNumber() = c.sequenceNumber;
    bed.Deliver<RepublishRequestEvent_t>(session.get(), request, bed.channel.get());
    EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), c.expected);
    size_t told = bed.Subscription(0).CountOf<RepublishRequestEvent_t>();
    // The subscription is told of each Republish that names it, even when the message is not
    // available. A request with a foreign id leaves the count as it was.
    EXPECT_EQ(told, c.expected == BadSubscriptionIdInvalid ? c.toldBefore : c.toldBefore + 1);
    if (c.expected == Good) {
      RepublishResponse_t* response = static_cast<RepublishResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel));
      // The answer holds the very object that was retained, not one built anew.
      EXPECT_EQ(response->PublishResponse().get(), kept.get());
      RepublishRequestEvent_t* sign = bed.Subscription(0).Last<RepublishRequestEvent_t>();
      // The reply goes to the session and not to the channel, because the session has already
      // given the client its answer.
      EXPECT_EQ(sign->ReplyTo().get(), static_cast<IActiveObject_t*>(session.get()));
    }
  }
  // Republished, it is still there to be acknowledged; acknowledged, it is gone.
  NeedsRequest(bed, *session, id, 0);
  // Good for this acknowledgement shows that the two successful Republish calls did not release
  // message 4.
  Publish(bed, *session, 151, {{id, 4}});
  PublishRequestAssignedEvent_t* assigned = bed.Subscription(0).Last<PublishRequestAssignedEvent_t>();
  ASSERT_NE(assigned, nullptr);
  EXPECT_EQ(Codes(assigned->PendingRequest()->AcknowledgementResults()), (std::vector<uint32_t>{Good}));
  EXPECT_EQ(session->RetainedResponseCount(), 0u);
  IntrusivePtr_t<RepublishRequest_t> request = bed.NewRequest<RepublishRequest_t>(152);
  request->SubscriptionId() = id;
  request->RetransmitSequenceNumber() = 4u;
  bed.Deliver<RepublishRequestEvent_t>(session.get(), request, bed.channel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadMessageNotAvailable);
}

TEST(PublishTest, AMessageThatFindsNoChannelIsKeptForTheClientToFetchLater)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t id = bed.Subscribe(*session);
  ScopedPtr_t<ChannelClosedEvent_t> closed(new ChannelClosedEvent_t(SessionTestBed_t::kChannelId));
  // The session outlives its channel. It keeps its subscriptions and goes on taking their
  // notifications.
  bed.Send(session.get(), closed);
  IntrusivePtr_t<PublishResponse_t> lost = Notification(id, 9);
  Respond(bed, *session, lost);
  EXPECT_EQ(session->RetainedResponseCount(), 1u);

  // Activation over the other channel binds the session to it, so the Republish below has to carry
  // that channel's id, with the token unchanged.
  bed.Deliver<ActivateSessionEvent_t>(
      session.get(), bed.AnonymousActivation(160, "1", SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
      bed.otherChannel.get());
  IntrusivePtr_t<RepublishRequest_t> request =
      bed.NewRequest<RepublishRequest_t>(161, SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId);
  request->SubscriptionId() = id;
  request->RetransmitSequenceNumber() = 9u;
  bed.Deliver<RepublishRequestEvent_t>(session.get(), request, bed.otherChannel.get());
  RepublishResponse_t* response = static_cast<RepublishResponse_t*>(SessionTestBed_t::LastResponse(*bed.otherChannel));
  ASSERT_NE(response, nullptr);
  // The message is the one made while no channel was open, so the client loses nothing as long as
  // it asks before the bound pushes it out.
  EXPECT_EQ(response->PublishResponse().get(), lost.get());
}

TEST(PublishTest, EveryQueuedRequestGoesToExactlyOneTaker)
{
  // A session and its subscriptions take from the one queue on different workers.
  IntrusivePtr_t<Session_t::PublishRequestQueue_t> queue = Make<Session_t::PublishRequestQueue_t>();
  ASSERT_EQ(queue->Initialise(), Good);
  const uint32_t kRequests = 4000;
  // Set only after the last request is queued, so a taker that sees it knows that nothing more
  // will be added.
  std::atomic<bool> done{false};
  // One list for each taker, all created before the threads start. Each thread writes only its own
  // list, and the test reads them after the join, so they need no lock.
  std::vector<std::vector<uint32_t>> taken(3);
  std::vector<std::thread> takers;
  for (size_t t = 0; t < taken.size(); ++t) {
    // The index is captured by value because the loop changes it while the threads run. The rest
    // is captured by reference and lives until after the join.
    takers.emplace_back([&queue, &done, &taken, t] {
      for (;;) {
        IntrusivePtr_t<PendingPublishRequest_t> pending = queue->TakeFirst();
        if (pending.is_set()) {
          taken[t].push_back(pending->RequestId());
        } else if (done.load()) {
          // Requests may have been added between the empty TakeFirst and the load of done, so a
          // taker leaves only once the queue is really empty. Returning straight away could strand
          // the last ones.
          if (queue->Count() == 0) return;
        } else {
          std::this_thread::yield();
        }
      }
    });
  }
  for (uint32_t id = 1; id <= kRequests; ++id) {
    IntrusivePtr_t<PendingPublishRequest_t> pending = Make<PendingPublishRequest_t>();
    pending->RequestId() = id;
    ASSERT_EQ(queue->AddToTail(pending), Good);
  }
  done.store(true);
  for (std::thread& taker : takers) taker.join();
  // Ids run from 1 to 4000, so the extra place lets an id serve as the index and leaves index 0
  // unused.
  std::vector<bool> seen(kRequests + 1, false);
  size_t total = 0;
  for (const std::vector<uint32_t>& one : taken) {
    uint32_t last = 0;
    for (uint32_t id : one) {
      EXPECT_FALSE(seen[id]);
      seen[id] = true;
      // Ids were added in rising order, so the ids one taker gets must rise too, with gaps where
      // the others took some. Starting last at 0 lets the first id, 1, pass.
      EXPECT_GT(id, last);  // each taker sees the queue's order
      last = id;
      ++total;
    }
  }
  // No id was seen twice, so a total of 4000 also proves that none was lost.
  EXPECT_EQ(total, size_t(kRequests));
}

namespace {

// Builds the one-element array that a DeleteSubscriptionsRequest copies its ids from.
IntrusivePtr_t<ArrayUA_t<UInt32_t>> IdList(uint32_t id)
{
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> ids = Make<ArrayUA_t<UInt32_t>>();
  EXPECT_EQ(ids->Initialise(1), Good);
  (*ids)[0] = Make<UInt32_t>();
  *(*ids)[0] = id;
  return ids;
}

// Speaks for a subscription that ended by itself, without a request from the client.
void Closed(SessionTestBed_t& bed, Session_t& session, uint32_t subscriptionId)
{
  ScopedPtr_t<SubscriptionClosedEvent_t> closed(new SubscriptionClosedEvent_t(subscriptionId));
  bed.Send(&session, closed);
}

// Uses the event with which the session hands out requests, sent the other way, to return one that
// the subscription did not use.
void HandBack(SessionTestBed_t& bed, Session_t& session, const IntrusivePtr_t<PendingPublishRequest_t>& pending)
{
  ScopedPtr_t<PublishRequestAssignedEvent_t> event(new PublishRequestAssignedEvent_t());
  event->PendingRequest() = pending;
  bed.Send(&session, event);
}

}  // namespace

// However the session's last subscription goes, every PublishRequest it holds, queued or
// handed to the subscription, is answered at once and before anything else; an answer
// the subscription still makes for one of them afterwards is not sent a second time.
TEST(PublishTest, WhenTheLastSubscriptionGoesEveryRequestIsAnsweredOnce)
{
  enum How_t { kClosedItself, kDeleted, kSessionClosed };
  const How_t kCases[] = {kClosedItself, kDeleted, kSessionClosed};
  for (How_t how : kCases) {
    SCOPED_TRACE(how);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    uint32_t id = bed.Subscribe(*session);
    NeedsRequest(bed, *session, id, 0);
    Publish(bed, *session, 300);  // handed to the waiting subscription
    Publish(bed, *session, 301);  // queued
    Publish(bed, *session, 302);
    // Keeps a reference of its own, so the request can still be answered after the session has
    // dropped it.
    IntrusivePtr_t<PendingPublishRequest_t> handed =
        bed.Subscription(0).Last<PublishRequestAssignedEvent_t>()->PendingRequest();
    ASSERT_EQ(handed->AssignedTo(), id);
    ASSERT_EQ(session->PublishRequests()->Count(), 2u);
    ASSERT_EQ(bed.channel->Count(), 0u);

    if (how == kClosedItself) {
      Closed(bed, *session, id);
    } else if (how == kDeleted) {
      IntrusivePtr_t<DeleteSubscriptionsRequest_t> request = bed.NewRequest<DeleteSubscriptionsRequest_t>(303);
      request->SubscriptionIds().CopyFrom(*IdList(id));
      bed.Deliver<DeleteSubscriptionsRequestEvent_t>(session.get(), request, bed.channel.get());
    } else {
      IntrusivePtr_t<CloseSessionRequest_t> request = bed.NewRequest<CloseSessionRequest_t>(303);
      request->DeleteSubscriptions().Value(true);
      bed.Deliver<CloseSessionRequestEvent_t>(session.get(), request, bed.channel.get());
    }
    // Three answers for 300 to 302, and a fourth for request 303 when a client's request ended the
    // subscription. Only response events are counted, as closing a session puts other events on
    // the channel too.
    ASSERT_EQ(bed.channel->CountOf<ResponseEvent_t>(), how == kClosedItself ? 3u : 4u);
    for (uint32_t request = 0; request < 4; ++request) {
      ResponseEvent_t* event = bed.channel->At<ResponseEvent_t>(request);
      // When the subscription closed itself there is no request 303, so the fourth position holds
      // no response. The count above ensures that this skip does not hide a missing answer.
      if (event == nullptr) continue;
      EXPECT_EQ(event->GetResponse()->GetRequestId(), 300u + request);
      // Position gives the id: 300, which was handed out, comes before the queued 301 and 302, and
      // 303 gets its own answer last.
      EXPECT_EQ(event->GetResponse()->GetResponseHeader().GetServiceResult().Value().Value(),
                request < 3 ? BadNoSubscription : Good);
    }
    EXPECT_EQ(session->PublishRequests()->Count(), 0u);
    EXPECT_EQ(session->OpenPublishRequestCount(), 0u);

    // The subscription answers the one it was handed after all: the client has its answer.
    size_t before = bed.channel->Count();
    if (how != kSessionClosed) {
      Respond(bed, *session, Notification(id, 0), handed);
      EXPECT_EQ(bed.channel->Count(), before);
    }
  }
}

// A subscription that ends before it reads the request it was handed takes the request
// with it; the session hands it to the next one that asks.
TEST(PublishTest, ARequestLostWithAnEndedSubscriptionGoesToAnother)
{
  struct Case_t {
    const char* what;
    bool otherWaits;
  };
  const Case_t kCases[] = {
      {"to one that waits", true},
      {"to the queue when none waits", false},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    uint32_t ending = bed.Subscribe(*session);
    uint32_t other = bed.Subscribe(*session);
    // Asks first and alone, so request 310 goes to this subscription and not to the other,
    // whatever their priorities.
    NeedsRequest(bed, *session, ending, 9);
    Publish(bed, *session, 310);
    ASSERT_EQ(bed.Subscription(0).CountOf<PublishRequestAssignedEvent_t>(), 1u);
    if (c.otherWaits) NeedsRequest(bed, *session, other, 0);

    Closed(bed, *session, ending);
    // The session still has a subscription, so the client gets no answer yet and the request stays
    // open.
    EXPECT_EQ(bed.channel->Count(), 0u);
    EXPECT_EQ(session->OpenPublishRequestCount(), 1u);
    if (c.otherWaits) {
      PublishRequestAssignedEvent_t* assigned = bed.Subscription(1).Last<PublishRequestAssignedEvent_t>();
      ASSERT_NE(assigned, nullptr);
      EXPECT_EQ(assigned->PendingRequest()->RequestId(), 310u);
      // The assignment must move along with the request. If it still named the ended subscription,
      // the session could not recover it should this one end as well.
      EXPECT_EQ(assigned->PendingRequest()->AssignedTo(), other);
    } else {
      EXPECT_EQ(session->PublishRequests()->Count(), 1u);
      // Asking now takes the request from the queue, which shows that it was put back in a usable
      // state.
      NeedsRequest(bed, *session, other, 0);
      EXPECT_EQ(bed.Subscription(1).CountOf<PublishRequestAssignedEvent_t>(), 1u);
    }
  }
}

// A request a subscription had no use for comes back to the session, which passes it on
// as it would a new one, or answers it when no subscription is left.
TEST(PublishTest, ARequestHandedBackIsPassedOnOrAnswered)
{
  enum Then_t { kAnotherWaits, kNoneWaits, kNoneLeft };
  const Then_t kCases[] = {kAnotherWaits, kNoneWaits, kNoneLeft};
  for (Then_t then : kCases) {
    SCOPED_TRACE(then);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    uint32_t first = bed.Subscribe(*session);
    uint32_t second = bed.Subscribe(*session);
    NeedsRequest(bed, *session, first, 0);
    // Handed to the first subscription, the only one waiting.
    Publish(bed, *session, 320);
    IntrusivePtr_t<PendingPublishRequest_t> pending =
        bed.Subscription(0).Last<PublishRequestAssignedEvent_t>()->PendingRequest();
    if (then == kAnotherWaits) NeedsRequest(bed, *session, second, 0);
    if (then == kNoneLeft) {
      // Deleted while the request was on its way back: answered with the deletion.
      IntrusivePtr_t<DeleteSubscriptionsRequest_t> request = bed.NewRequest<DeleteSubscriptionsRequest_t>(321);
      ASSERT_EQ(request->SubscriptionIds().Initialise(2), Good);
      request->SubscriptionIds()[0] = Make<UInt32_t>();
      *request->SubscriptionIds()[0] = first;
      request->SubscriptionIds()[1] = Make<UInt32_t>();
      *request->SubscriptionIds()[1] = second;
      bed.Deliver<DeleteSubscriptionsRequestEvent_t>(session.get(), request, bed.channel.get());
      // The deletion has answered 320 as well as 321. Clearing both lets the check at the end show
      // only what the late return causes.
      bed.channel->Clear();
    }

    HandBack(bed, *session, pending);
    if (then == kAnotherWaits) {
      ASSERT_EQ(bed.Subscription(1).CountOf<PublishRequestAssignedEvent_t>(), 1u);
      // The same object is passed on, so its id, handle and acknowledgement results stay with it.
      EXPECT_EQ(bed.Subscription(1).Last<PublishRequestAssignedEvent_t>()->PendingRequest().get(), pending.get());
    } else if (then == kNoneWaits) {
      EXPECT_EQ(session->PublishRequests()->Count(), 1u);
      // Back in the queue the request belongs to no subscription, which an AssignedTo of 0 stands
      // for.
      EXPECT_EQ(pending->AssignedTo(), 0u);
    }
    EXPECT_EQ(bed.channel->Count(), 0u) << "answered once, and not again";
    // Handing back neither opens nor closes a request. It is still open in the first two cases and
    // was closed by the deletion in the last.
    EXPECT_EQ(session->OpenPublishRequestCount(), then == kNoneLeft ? 0u : 1u);
  }
}
