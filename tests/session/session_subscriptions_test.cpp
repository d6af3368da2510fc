/*
 * Drives a session through the subscription services and checks what comes out on three sides: the
 * response posted to the channel, the settings handed to the subscription factory, and the events
 * posted to each subscription. Tests build a fresh SessionTestBed_t, one per row where there is a
 * table, so nothing carries over between cases. The usual path is to configure the bed, make a
 * session active, subscribe through the bed, deliver a request naming the bed's channel, and then
 * read the last response. The channel and the subscriptions record what they are posted, so the
 * checks read those records by index or by event class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/session/support/session_test_bed.h"
#include "types/subscription_messages.h"

using namespace travo;
using namespace travo_test;

namespace {

// The array holds pointers, so each id needs a UInt32_t object of its own; the index i follows the
// list, and the responses are later compared position by position. The size is checked with EXPECT
// because ASSERT can only be used in a function that returns void.
IntrusivePtr_t<ArrayUA_t<UInt32_t>> Ids(std::initializer_list<uint32_t> ids)
{
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> array = Make<ArrayUA_t<UInt32_t>>();
  EXPECT_EQ(array->Initialise(int32_t(ids.size())), Good);
  uint32_t i = 0;
  for (uint32_t id : ids) {
    IntrusivePtr_t<UInt32_t> value = Make<UInt32_t>();
    *value = id;
    (*array)[i++] = value;
  }
  return array;
}

// Flattens the codes into plain numbers in their order, so that one vector comparison checks the
// number of results, their positions and their values together.
std::vector<uint32_t> Results(const ArrayUA_t<StatusCode_t>& results)
{
  std::vector<uint32_t> codes;
  for (uint32_t i = 0; i < results.Count(); ++i) codes.push_back(results[i]->Value().Value());
  return codes;
}

}  // namespace

// The interval is rounded up to a multiple of the timer resolution: 101 at a resolution of 50
// gives 150, 75 gives 100, and 100 is already a multiple and stays. Zero, negative and
// not-a-number requests must still end in a usable interval, here 50 or, at the coarser
// resolution, 100.
TEST(SubscriptionManagementTest, ThePublishingIntervalIsRoundedUpToTheTimerResolution)
{
  struct Case_t {
    double requested;
    uint32_t resolution;
    uint64_t revised;
  };
  // NaN has its own row because every ordered comparison with it is false, so a plain "less than
  // the minimum" test would let it through. The 1e30 row expects the largest multiple of 50 that
  // fits 64 bits: the maximum ends in 615, so the result ends in 600.
  const Case_t kCases[] = {
      {0, 50, 50},     {-5, 50, 50},    {std::nan(""), 50, 50}, {0.5, 50, 50},   {0, 100, 100},
      {0.5, 100, 100}, {75, 50, 100},   {100, 50, 100},         {101, 50, 150},  {10, 100, 100},
      {10, 50, 50},    // at least 1 ms, below the minimum: only rounded to the resolution
      {1e30, 50, 18446744073709551600u},  // past the range: the longest interval there is
      {200, 0, 200},   // a resolution of 0 rounds nothing
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.requested);
    SCOPED_TRACE(c.resolution);
    SessionTestBed_t bed;
    // Both values are set before the session exists, so the outcome does not depend on when the
    // session reads its configuration.
    bed.configuration->SetTimerResolution(c.resolution);
    bed.configuration->SetMinPublishingInterval(50);
    IntrusivePtr_t<Session_t> session = bed.NewSession();
    EXPECT_EQ(session->RevisePublishingInterval(c.requested), c.revised);
  }
}

// A keep-alive count of 0 becomes 1, and the lifetime count is raised to at least three times the
// revised keep-alive count: 10 and 2 give 10 and 30. The cap on the lifetime applies before that
// floor has its say: with a maximum of 100, a lifetime of 500 would be 100, but three periods of
// 50 need 150, so 150 is expected.
TEST(SubscriptionManagementTest, CountsAreRevisedAndTheSubscriptionMadeWithWhatWasRevised)
{
  struct Case_t {
    uint32_t keepAlive;
    uint32_t lifetime;
    uint32_t revisedKeepAlive;
    uint32_t revisedLifetime;
    uint32_t maxLifetime;
  };
  const Case_t kCases[] = {
      {0, 0, 1, 3, 10000},
      {5000, 10, 1000, 3000, 10000},
      {10, 2, 10, 30, 10000},
      {10, 100000, 10, 10000, 10000},  // capped as the keep-alive count is
      {10, 0xFFFFFFFFu, 10, 10000, 10000},
      {50, 500, 50, 150, 100},  // three keep-alive periods win over the cap
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.lifetime);
    SessionTestBed_t bed;
    bed.configuration->SetMaxLifetimeCount(c.maxLifetime);
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    IntrusivePtr_t<CreateSubscriptionRequest_t> request = bed.NewRequest<CreateSubscriptionRequest_t>(90);
    // 75 is expected back as 100, both in the response and in the settings, so a session that
    // passed on the requested value would be caught in either place.
    request->RequestedPublishingInterval() = 75.0;
    request->RequestedMaxKeepAliveCount() = c.keepAlive;
    request->RequestedLifetimeCount() = c.lifetime;
    request->MaxNotificationsPerPublish() = 33u;
    request->PublishingEnabled().Value(true);
    request->Priority() = uint8_t(7);
    bed.Deliver<CreateSubscriptionRequestEvent_t>(session.get(), request, bed.channel.get());

    // The cast is unchecked, which is why the type id is asserted before members of the derived
    // response are read.
    CreateSubscriptionResponse_t* response =
        static_cast<CreateSubscriptionResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel));
    ASSERT_NE(response, nullptr);
    uint16_t ns = 0;
    ASSERT_EQ(response->TypeId(ns), CreateSubscriptionResponse_t::kTypeId);
    EXPECT_EQ(response->GetRequestId(), 90u);
    EXPECT_EQ(response->RevisedPublishingInterval().Value(), 100.0);
    EXPECT_EQ(response->RevisedMaxKeepAliveCount().Value(), c.revisedKeepAlive);
    EXPECT_EQ(response->RevisedLifetimeCount().Value(), c.revisedLifetime);

    // Asserted rather than expected because the next line indexes the vector. Exactly one entry
    // also shows that the factory was asked once for the one request.
    ASSERT_EQ(bed.factory->settings.size(), 1u);
    const SubscriptionSettings_t& made = bed.factory->settings[0];
    // The client names the subscription by the id in the response, so the id given to the
    // subscription itself has to be the same one.
    EXPECT_EQ(made.subscriptionId, response->SubscriptionId().Value());
    // The cast brings the session to the interface type, so that the two addresses compared belong
    // to the same base of the same object.
    EXPECT_EQ(made.owner.get(), static_cast<IActiveObject_t*>(session.get()));
    EXPECT_EQ(made.configuration.get(), bed.configuration.get());
    // Compared by address: the subscription must be given the session's own queue, as requests put
    // into another one would not reach it. The session id below is compared by value, so a copy
    // would do there.
    EXPECT_EQ(made.publishRequests.get(), session->PublishRequests().get());
    EXPECT_TRUE(*made.sessionId == *session->SessionId());
    EXPECT_EQ(made.publishingInterval, 100u);
    EXPECT_EQ(made.maxKeepAliveCount, c.revisedKeepAlive);
    EXPECT_EQ(made.lifetimeCount, c.revisedLifetime);
    EXPECT_EQ(made.maxNotificationsPerPublish, 33u);
    EXPECT_TRUE(made.publishingEnabled);
    EXPECT_EQ(made.priority, 7u);
    EXPECT_EQ(session->SubscriptionCount(), 1u);
  }
}

// Creation alternates between the sessions, so a counter kept per session would give a and c
// neighbouring numbers and fail. The expected run is a, a + 1, a + 2, and the first id only has to
// differ from 0. The last argument of Subscribe repeats the number its session was activated with.
TEST(SubscriptionManagementTest, SubscriptionIdsFollowOneAnotherAcrossSessions)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> first = bed.ActiveSession(1);
  IntrusivePtr_t<Session_t> second = bed.ActiveSession(2);
  uint32_t a = bed.Subscribe(*first, 0, 1);
  uint32_t b = bed.Subscribe(*second, 0, 2);
  uint32_t c = bed.Subscribe(*first, 0, 1);
  EXPECT_NE(a, 0u);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
}

// The first session is filled to its limit of 3 and must refuse the fourth subscription, while the
// second session still accepts one, so the limit is not a total over both sessions.
TEST(SubscriptionManagementTest, EachSessionHasItsOwnLimitOfSubscriptions)
{
  SessionTestBed_t bed;
  bed.configuration->SetMaxSubscriptionsPerSession(3);
  IntrusivePtr_t<Session_t> first = bed.ActiveSession(1);
  IntrusivePtr_t<Session_t> second = bed.ActiveSession(2);
  // An assertion, because a refusal of the fourth request means nothing unless the first three
  // were accepted.
  for (int i = 0; i < 3; ++i) ASSERT_NE(bed.Subscribe(*first, 0, 1), 0u);
  bed.Deliver<CreateSubscriptionRequestEvent_t>(first.get(), bed.NewRequest<CreateSubscriptionRequest_t>(91, 1),
                                                bed.channel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadTooManySubscriptions);
  EXPECT_EQ(first->SubscriptionCount(), 3u);
  // The fake factory records the settings before it answers, so a count still at 3 shows that the
  // limit was applied before the factory was asked.
  EXPECT_EQ(bed.factory->settings.size(), 3u);
  EXPECT_NE(bed.Subscribe(*second, 0, 2), 0u);
}

// In the first row the factory refuses and its own code must reach the client unchanged. In the
// second the session has an unset factory pointer, so the Good prepared as the answer is not
// consulted and BadNotSupported is expected. Neither may leave an entry behind in the session.
TEST(SubscriptionManagementTest, ASubscriptionThatCannotBeMadeIsRefusedAndNotKept)
{
  struct Case_t {
    const char* what;
    bool factory;
    uint32_t answer;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"the subscription refuses its settings", true, BadInvalidArgument, BadInvalidArgument},
      {"nothing makes subscriptions", false, Good, BadNotSupported},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    bed.factory->answer = c.answer;
    if (!c.factory) session->SetSubscriptionFactory(IntrusivePtr_t<ISubscriptionFactory_t>());
    bed.Deliver<CreateSubscriptionRequestEvent_t>(session.get(), bed.NewRequest<CreateSubscriptionRequest_t>(92),
                                                  bed.channel.get());
    EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), c.expected);
    EXPECT_EQ(session->SubscriptionCount(), 0u);
  }
}

// Results are given per position. The first mention of the id deletes the subscription, so the
// second mention already finds nothing and gets the same code as the unknown 424242.
TEST(SubscriptionManagementTest, DeleteSubscriptionsAnswersEveryIdAndTellsEachSubscriptionOnce)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t kept = bed.Subscribe(*session);
  uint32_t deleted = bed.Subscribe(*session);
  IntrusivePtr_t<DeleteSubscriptionsRequest_t> request = bed.NewRequest<DeleteSubscriptionsRequest_t>(93);
  request->SubscriptionIds().CopyFrom(*Ids({deleted, deleted, 424242}));
  bed.Deliver<DeleteSubscriptionsRequestEvent_t>(session.get(), request, bed.channel.get());

  DeleteSubscriptionsResponse_t* response =
      static_cast<DeleteSubscriptionsResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel));
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(Results(response->Results()),
            (std::vector<uint32_t>{Good, BadSubscriptionIdInvalid, BadSubscriptionIdInvalid}));
  // Subscriptions are numbered here in order of creation: 1 is the deleted one, told once although
  // it was named twice, and 0 is the kept one, which must hear nothing.
  EXPECT_EQ(bed.Subscription(1).CountOf<DeleteSubscriptionEvent_t>(), 1u);
  EXPECT_EQ(bed.Subscription(0).Count(), 0u);
  EXPECT_EQ(session->SubscriptionCount(), 1u);
  EXPECT_TRUE(session->FindSubscription(kept).is_set());
  EXPECT_FALSE(session->FindSubscription(deleted).is_set());
}

// The requests are sent with their id lists unfilled. A live subscription is present so that the
// answer comes from the empty list and not from a session without subscriptions, and it must
// survive both requests.
TEST(SubscriptionManagementTest, AnEmptyListIsNothingToDo)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Subscribe(*session);
  bed.Deliver<DeleteSubscriptionsRequestEvent_t>(session.get(), bed.NewRequest<DeleteSubscriptionsRequest_t>(94),
                                                 bed.channel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadNothingToDo);
  bed.Deliver<SetPublishingModeRequestEvent_t>(session.get(), bed.NewRequest<SetPublishingModeRequest_t>(95),
                                               bed.channel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadNothingToDo);
  EXPECT_EQ(session->SubscriptionCount(), 1u);
}

// Publish requests 100 and 101 wait in the queue, and request 102 then deletes the only
// subscription. With no subscription left to serve them, the waiting requests are answered with
// BadNoSubscription, and those answers must go out before the Good for 102.
TEST(SubscriptionManagementTest, DeletingTheLastSubscriptionAnswersTheQueuedPublishRequestsFirst)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t id = bed.Subscribe(*session);
  for (uint32_t requestId = 100; requestId < 102; ++requestId) {
    bed.Deliver<PublishRequestEvent_t>(session.get(), bed.NewRequest<PublishRequest_t>(requestId), bed.channel.get());
  }
  // Shows that the publish requests are waiting unanswered and that subscribing left no response
  // on the channel, so the three events counted below come from the deletion alone.
  ASSERT_EQ(bed.channel->Count(), 0u);
  IntrusivePtr_t<DeleteSubscriptionsRequest_t> request = bed.NewRequest<DeleteSubscriptionsRequest_t>(102);
  request->SubscriptionIds().CopyFrom(*Ids({id}));
  bed.Deliver<DeleteSubscriptionsRequestEvent_t>(session.get(), request, bed.channel.get());

  ASSERT_EQ(bed.channel->Count(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // At gives null for an event of another class, so the check below covers the kind of event as
    // well as its presence.
    ResponseEvent_t* event = bed.channel->At<ResponseEvent_t>(i);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetResponse()->GetRequestId(), 100u + i);
    EXPECT_EQ(event->GetResponse()->GetResponseHeader().GetServiceResult().Value().Value(),
              i < 2 ? BadNoSubscription : Good);
  }
  EXPECT_EQ(session->PublishRequests()->Count(), 0u);
}

// The second id exists but belongs to the other session, so it must be answered exactly like an
// unknown id, and its subscription must not receive the event.
TEST(SubscriptionManagementTest, SetPublishingModeTellsEachNamedSubscriptionOfThisSession)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> first = bed.ActiveSession(1);
  IntrusivePtr_t<Session_t> second = bed.ActiveSession(2);
  uint32_t mine = bed.Subscribe(*first, 0, 1);
  uint32_t theirs = bed.Subscribe(*second, 0, 2);
  IntrusivePtr_t<SetPublishingModeRequest_t> request = bed.NewRequest<SetPublishingModeRequest_t>(96, 1);
  request->PublishingEnabled().Value(true);
  request->SubscriptionIds().CopyFrom(*Ids({mine, theirs}));
  bed.Deliver<SetPublishingModeRequestEvent_t>(first.get(), request, bed.channel.get());

  SetPublishingModeResponse_t* response =
      static_cast<SetPublishingModeResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel));
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(Results(response->Results()), (std::vector<uint32_t>{Good, BadSubscriptionIdInvalid}));
  SetPublishingModeRequestEvent_t* told = bed.Subscription(0).Last<SetPublishingModeRequestEvent_t>();
  ASSERT_NE(told, nullptr);
  // The subscription receives the same request object, not a rebuilt one, and the session as the
  // place to reply to.
  EXPECT_EQ(told->Request().get(), request.get());
  EXPECT_EQ(told->ReplyTo().get(), static_cast<IActiveObject_t*>(first.get()));
  EXPECT_EQ(bed.Subscription(1).Count(), 0u);
}

// The subscription first reports that it needs a publish request. With none queued, the session
// notes it as waiting, and the closing notice must clear that note as well as the subscription, or
// a later publish request could be assigned to one that is gone.
TEST(SubscriptionManagementTest, ASubscriptionThatEndedItselfIsForgotten)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t id = bed.Subscribe(*session);
  ScopedPtr_t<PublishRequestNeededEvent_t> needs(new PublishRequestNeededEvent_t(id, 1));
  bed.Send(session.get(), needs);
  ASSERT_EQ(session->WaitingSubscriptionCount(), 1u);

  ScopedPtr_t<SubscriptionClosedEvent_t> closed(new SubscriptionClosedEvent_t(id));
  bed.Send(session.get(), closed);
  EXPECT_EQ(session->SubscriptionCount(), 0u);
  EXPECT_EQ(session->WaitingSubscriptionCount(), 0u);
  EXPECT_EQ(bed.Subscription(0).Count(), 0u);  // nothing goes back to it
}
