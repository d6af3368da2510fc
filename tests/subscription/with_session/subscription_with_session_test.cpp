/*
 * Runs a real session and its subscriptions through whole service exchanges, with time moved by
 * hand. Each request goes to the session as an event naming a recording channel as the place to
 * reply; the bed then runs the posted work, and the tests read the answers back from that channel.
 * Publishing and sampling happen when a test fires the matching timer, so a test decides whether a
 * request, a value change or a tick comes first. A subscription has to be created before its
 * timers are fired, since creation records where they are found. The later tests post several
 * events before running them, to check answers at lifetime expiry.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "addressspace/address_space.h"
#include "core/i_user_permissions_provider.h"
#include "core/post_event.h"
#include "session/create_monitored_items_request_event.h"
#include "session/create_subscription_request_event.h"
#include "session/delete_subscriptions_request_event.h"
#include "session/publish_request_event.h"
#include "session/republish_request_event.h"
#include "subscription/subscription_factory.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/session/support/session_test_bed.h"
#include "types/data_value.h"
#include "types/monitored_item_messages.h"
#include "types/node_id_numeric.h"
#include "types/notification_structures.h"
#include "types/numbers.h"
#include "types/publish_messages.h"
#include "types/service_fault.h"
#include "types/subscription_messages.h"

namespace {

using namespace travo;
using travo_test::Make;

// Admits every user with every right.
class AllowingProvider_t : public IUserPermissionsProvider_t {
public:
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const AnonymousIdentityToken_t&,
                              IntrusivePtr_t<IUserPermissions_t>& permissions) override
  {
    permissions = IntrusivePtr_t<IUserPermissions_t>(&user);
    return Good;
  }
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const X509IdentityToken_t&,
                              IntrusivePtr_t<IUserPermissions_t>& permissions) override
  {
    permissions = IntrusivePtr_t<IUserPermissions_t>(&user);
    return Good;
  }
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const String_t&, const String_t&,
                              IntrusivePtr_t<IUserPermissions_t>& permissions) override
  {
    permissions = IntrusivePtr_t<IUserPermissions_t>(&user);
    return Good;
  }
  // All three overloads hand out a pointer to this one member instead of a new object, so the
  // provider has to outlive whoever holds the permissions.
  helpers_test::AllowAll_t user;
};

IntrusivePtr_t<DataValue_t> Int32Value(int32_t value)
{
  IntrusivePtr_t<DataValue_t> result = Make<DataValue_t>();
  IntrusivePtr_t<Int32_t> number = Make<Int32_t>();
  *number = value;
  result->Value() = number;
  return result;
}

// The real session with the real subscriptions, the session's channel and timers
// standing in as the session's own tests have them.
class SubscriptionWithSessionTest : public ::testing::Test {
protected:
  // The permissions provider, the queue limit and the address space are in the configuration
  // before the session is made, and the session has its factory before a test asks it for a
  // subscription.
  void SetUp() override
  {
    bed.configuration->SetUserPermissionsProvider(Make<AllowingProvider_t>());
    // Monitor asks for a queue of 5, which stays under this limit.
    bed.configuration->SetMaxMonitoredItemQueueSize(10);
    IntrusivePtr_t<AddressSpace_t> space = Make<AddressSpace_t>();
    ASSERT_TRUE(space->Initialise(211).IsGood());
    Status_t status;
    variable = space->CreateVariableNode(helpers_test::Id(1), status);
    ASSERT_TRUE(variable.is_set());
    ASSERT_TRUE(variable->Hide(false).IsGood());
    // Identifier 6 in namespace 0 is the standard Int32 type, which matches the values SetValue
    // stores.
    ASSERT_TRUE(variable->DataType(helpers_test::Id(6, 0)).IsGood());
    // The variable holds a value before an item watches it; the first test relies on this, as it
    // expects a notification without firing the sampling timer.
    SetValue(5);
    bed.configuration->SetAddressSpace(space);
    session = bed.ActiveSession();
    session->SetSubscriptionFactory(Make<SubscriptionFactory_t>());
  }

  // A failed ASSERT leaves only this helper; the calling test carries on with the failure
  // recorded.
  void SetValue(int32_t value)
  {
    ASSERT_TRUE(variable->Value(IntrusivePtr_t<const DataValue_t>(Int32Value(value))).IsGood());
  }

  // Returns the new subscription's id, or 0 when no response was recorded, which the callers treat
  // as failure.
  uint32_t Subscribe()
  {
    // Read before the request is delivered, so it is the index of the first timer the subscription
    // adds. If 4 timers exist by then, 4 is the publishing timer and 5 the sampling timer; read
    // afterwards, it would point past both.
    firstTimer = bed.timers->Count();
    IntrusivePtr_t<CreateSubscriptionRequest_t> request = bed.NewRequest<CreateSubscriptionRequest_t>(10);
    request->RequestedPublishingInterval() = 100.0;
    // Three times the keep-alive count, the smallest ratio OPC UA allows. The expiry tests fire
    // exactly 30 ticks because of this number, so the two must change together.
    request->RequestedLifetimeCount() = 30;
    request->RequestedMaxKeepAliveCount() = 10;
    request->PublishingEnabled() = Boolean_t(true);
    bed.Deliver<CreateSubscriptionRequestEvent_t>(session.get(), request, bed.channel.get());
    CreateSubscriptionResponse_t* response = static_cast<CreateSubscriptionResponse_t*>(bed.LastResponse(*bed.channel));
    EXPECT_EQ(Good, bed.LastResult(*bed.channel));
    return response == nullptr ? 0 : response->SubscriptionId().Value();
  }

  // Creates one item on the variable from SetUp and returns the response, or null when the answer
  // is of another class, such as a fault. The pointer is borrowed, so use it before the channel is
  // cleared.
  CreateMonitoredItemsResponse_t* Monitor(uint32_t subscriptionId, uint32_t clientHandle)
  {
    IntrusivePtr_t<CreateMonitoredItemsRequest_t> request = bed.NewRequest<CreateMonitoredItemsRequest_t>(11);
    request->SubscriptionId() = subscriptionId;
    request->TimestampsToReturn() = TimestampsToReturn_t(2);
    EXPECT_TRUE(request->ItemsToCreate().Initialise(1).IsGood());
    IntrusivePtr_t<MonItemCreateRequest_t> item = Make<MonItemCreateRequest_t>();
    item->ItemToMonitor().NodeId() = IntrusivePtr_t<NodeId_t>(Make<NodeIdNumeric_t>());
    // The request holds the id through its base class, so the cast is needed to reach the numeric
    // initialiser.
    static_cast<NodeIdNumeric_t&>(*item->ItemToMonitor().NodeId()).Initialise(1, 1);
    // In OPC UA, attribute 13 is Value and monitoring mode 2 is Reporting, so changes of the value
    // are both sampled and sent.
    item->ItemToMonitor().AttributeId() = 13;
    item->MonitoringMode() = MonitoringMode_t(2);
    item->RequestedParameters().ClientHandle() = clientHandle;
    item->RequestedParameters().SamplingInterval() = 50.0;
    item->RequestedParameters().QueueSize() = 5;
    request->ItemsToCreate()[0] = item;
    bed.Deliver<CreateMonitoredItemsRequestEvent_t>(session.get(), request, bed.channel.get());
    uint16_t namespaceIndex = 0;
    ResponseMessage_t* response = bed.LastResponse(*bed.channel);
    if (response == nullptr || response->TypeId(namespaceIndex) != CreateMonitoredItemsResponse_t::kTypeId)
      return nullptr;
    return static_cast<CreateMonitoredItemsResponse_t*>(response);
  }

  // An acknowledged number of 0 means the request carries no acknowledgement; the first message is
  // numbered 1, so 0 is free for this. The answer may come only with a later tick, so nothing is
  // returned here.
  void Publish(uint32_t requestId, uint32_t subscriptionId = 0, uint32_t acknowledged = 0)
  {
    IntrusivePtr_t<PublishRequest_t> request = bed.NewRequest<PublishRequest_t>(requestId);
    if (acknowledged != 0) {
      EXPECT_TRUE(request->SubscriptionAcknowledgements().Initialise(1).IsGood());
      IntrusivePtr_t<SubscriptionAcknowledgment_t> acknowledgement = Make<SubscriptionAcknowledgment_t>();
      acknowledgement->SubscriptionId() = subscriptionId;
      acknowledgement->SequenceNumber() = acknowledged;
      request->SubscriptionAcknowledgements()[0] = acknowledgement;
    }
    bed.Deliver<PublishRequestEvent_t>(session.get(), request, bed.channel.get());
  }

  // Returns whatever was answered last, which is a fault when the message is no longer kept, so a
  // caller has to check the type before casting.
  ResponseMessage_t* Republish(uint32_t subscriptionId, uint32_t sequenceNumber)
  {
    IntrusivePtr_t<RepublishRequest_t> request = bed.NewRequest<RepublishRequest_t>(60);
    request->SubscriptionId() = subscriptionId;
    request->RetransmitSequenceNumber() = sequenceNumber;
    bed.Deliver<RepublishRequestEvent_t>(session.get(), request, bed.channel.get());
    return bed.LastResponse(*bed.channel);
  }

  void PublishingTick()
  {
    bed.timers->Fire(firstTimer);
    bed.Run();
  }
  void SamplingTick()
  {
    bed.timers->Fire(firstTimer + 1);
    bed.Run();
  }

  // The publish responses the channel was sent, in order.
  std::vector<PublishResponse_t*> Published()
  {
    // Answers of other kinds, faults included, are passed over. The pointers belong to the events
    // the channel holds, so the list has to be fetched again after the channel is cleared.
    std::vector<PublishResponse_t*> published;
    for (size_t i = 0; i < bed.channel->Count(); ++i) {
      ResponseEvent_t* event = bed.channel->At<ResponseEvent_t>(i);
      uint16_t namespaceIndex = 0;
      if (event != nullptr && event->GetResponse()->TypeId(namespaceIndex) == PublishResponse_t::kTypeId) {
        published.push_back(static_cast<PublishResponse_t*>(event->GetResponse().get()));
      }
    }
    return published;
  }

  // Declared first and therefore destroyed last, after the session and the variable have been
  // released.
  travo_test::SessionTestBed_t bed;
  IntrusivePtr_t<IVariableNode_t> variable;
  IntrusivePtr_t<Session_t> session;
  size_t firstTimer = 0;
};

TEST_F(SubscriptionWithSessionTest, ChangesReachTheClientAndCanBeRepublishedAndAcknowledged)
{
  uint32_t subscriptionId = Subscribe();
  ASSERT_NE(0u, subscriptionId);
  CreateMonitoredItemsResponse_t* created = Monitor(subscriptionId, 77);
  ASSERT_NE(nullptr, created);
  ASSERT_EQ(1u, created->Results().Count());
  EXPECT_EQ(Good, created->Results()[0]->StatusCode().Value().Value());
  EXPECT_EQ(1u, bed.configuration->GetMonitoredItemCount());

  // The request is waiting before the tick, so the first message has something to travel on.
  Publish(20);
  PublishingTick();
  std::vector<PublishResponse_t*> published = Published();
  ASSERT_EQ(1u, published.size());
  EXPECT_EQ(20u, published[0]->GetRequestId());
  EXPECT_EQ(subscriptionId, published[0]->SubscriptionId().Value());
  EXPECT_EQ(1u, published[0]->NotificationMessage().SequenceNumber().Value());
  // A message that has been sent stays listed as available until the client acknowledges it.
  ASSERT_EQ(1u, published[0]->AvailableSequenceNumbers().Count());
  EXPECT_EQ(1u, published[0]->AvailableSequenceNumbers()[0]->Value());
  ASSERT_EQ(1u, published[0]->NotificationMessage().NotificationData().Count());
  // The cast gives null for a payload of another class, hence the check before the items are read.
  const DataChangeNotification_t* changes = RuntimeCast<const DataChangeNotification_t*>(
      published[0]->NotificationMessage().NotificationData()[0]->Payload().get());
  ASSERT_NE(nullptr, changes);
  ASSERT_EQ(1u, changes->MonitoredItems().Count());
  EXPECT_EQ(77u, changes->MonitoredItems()[0]->ClientHandle().Value());

  // The kept message comes back as often as it is asked for, until it is acknowledged.
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    ResponseMessage_t* republished = Republish(subscriptionId, 1);
    ASSERT_NE(nullptr, republished);
    uint16_t namespaceIndex = 0;
    ASSERT_EQ(RepublishResponse_t::kTypeId, republished->TypeId(namespaceIndex));
    EXPECT_EQ(1u, static_cast<RepublishResponse_t*>(republished)
                      ->PublishResponse()
                      ->NotificationMessage()
                      .SequenceNumber()
                      .Value());
  }

  // The next message carries the verdict on the acknowledgement of the republished one.
  bed.channel->Clear();
  // The new value has to be sampled before the publishing tick, or that tick would have no change
  // to send as message 2.
  SetValue(6);
  SamplingTick();
  Publish(21, subscriptionId, 1);
  PublishingTick();
  published = Published();
  ASSERT_EQ(1u, published.size());
  EXPECT_EQ(2u, published[0]->NotificationMessage().SequenceNumber().Value());
  ASSERT_EQ(1u, published[0]->Results().Count());
  EXPECT_EQ(Good, published[0]->Results()[0]->Value().Value());
  // The acknowledgement of message 1 in request 21 has removed it from the kept messages, so the
  // same call that succeeded twice above now fails.
  Republish(subscriptionId, 1);
  EXPECT_EQ(BadMessageNotAvailable, bed.LastResult(*bed.channel));

  // Acknowledging the second one succeeds; with nothing to send a keep-alive carries it.
  bed.channel->Clear();
  Publish(22, subscriptionId, 2);
  // The requested keep-alive count is 10 ticks, so 20 leave ample room; the loop stops at the
  // first response and cannot run forever if none comes.
  for (int tick = 0; tick < 20 && Published().empty(); ++tick) PublishingTick();
  published = Published();
  ASSERT_EQ(1u, published.size());
  // A keep-alive is a PublishResponse whose message has no notification data.
  EXPECT_EQ(0u, published[0]->NotificationMessage().NotificationData().Count());
  ASSERT_EQ(1u, published[0]->Results().Count());
  EXPECT_EQ(Good, published[0]->Results()[0]->Value().Value());
}

TEST_F(SubscriptionWithSessionTest, DeletingTheSubscriptionEndsItsItems)
{
  uint32_t subscriptionId = Subscribe();
  ASSERT_NE(nullptr, Monitor(subscriptionId, 1));
  ASSERT_EQ(1u, bed.configuration->GetMonitoredItemCount());
  IntrusivePtr_t<DeleteSubscriptionsRequest_t> request = bed.NewRequest<DeleteSubscriptionsRequest_t>(30);
  ASSERT_TRUE(request->SubscriptionIds().Initialise(1).IsGood());
  IntrusivePtr_t<UInt32_t> id = Make<UInt32_t>();
  *id = subscriptionId;
  request->SubscriptionIds()[0] = id;
  bed.Deliver<DeleteSubscriptionsRequestEvent_t>(session.get(), request, bed.channel.get());
  EXPECT_EQ(Good, bed.LastResult(*bed.channel));
  EXPECT_EQ(0u, bed.configuration->GetMonitoredItemCount());
  // Both timers have to go with the subscription, or they would keep firing for one that no longer
  // exists.
  EXPECT_TRUE(bed.timers->At(firstTimer).deleted);
  EXPECT_TRUE(bed.timers->At(firstTimer + 1).deleted);
}

TEST_F(SubscriptionWithSessionTest, AnUnansweredSubscriptionExpiresAndTheSessionForgetsIt)
{
  uint32_t subscriptionId = Subscribe();
  ASSERT_NE(0u, subscriptionId);
  // No PublishRequest is queued, so each tick counts towards the lifetime, and the 30th reaches
  // the requested count of 30.
  for (int tick = 0; tick < 30; ++tick) PublishingTick();
  EXPECT_TRUE(bed.timers->At(firstTimer).deleted);
  // The notice goes out with the next request; then the session has no subscription left.
  Publish(40);
  // No tick is fired after the request: the publishing timer is already gone, so the waiting
  // notice has to leave on the arrival of the request itself.
  std::vector<PublishResponse_t*> published = Published();
  ASSERT_EQ(1u, published.size());
  ASSERT_EQ(1u, published[0]->NotificationMessage().NotificationData().Count());
  const StatusChangeNotification_t* change = RuntimeCast<const StatusChangeNotification_t*>(
      published[0]->NotificationMessage().NotificationData()[0]->Payload().get());
  ASSERT_NE(nullptr, change);
  EXPECT_EQ(BadTimeout, change->Status().Value().Value());
  EXPECT_EQ(0u, session->SubscriptionCount());
  // With no subscription left, the request is refused at once instead of being queued.
  Publish(41);
  EXPECT_EQ(BadNoSubscription, bed.LastResult(*bed.channel));
}

// What the channel was sent for each request id: the ServiceResults of its answers in
// order, and the kind of notification of a PublishResponse (0 for a fault).
struct Answer_t {
  uint32_t result;
  // A keep-alive is recorded as 1; any other PublishResponse gives the type id of its first
  // notification entry, such as 818 for a status change.
  uint32_t notification;
};
// Keeps every answer instead of the last one per id, so a request answered twice shows as a vector
// of size 2.
std::map<uint32_t, std::vector<Answer_t>> AnswersOf(travo_test::EventSink_t& channel)
{
  std::map<uint32_t, std::vector<Answer_t>> answers;
  for (size_t i = 0; i < channel.Count(); ++i) {
    ResponseEvent_t* event = channel.At<ResponseEvent_t>(i);
    if (event == nullptr) continue;
    ResponseMessage_t& response = *event->GetResponse();
    uint16_t namespaceIndex = 0;
    uint32_t notification = 0;
    if (response.TypeId(namespaceIndex) == PublishResponse_t::kTypeId) {
      const ArrayUA_t<ExtensibleParameter_t>& data =
          static_cast<PublishResponse_t&>(response).NotificationMessage().NotificationData();
      notification = data.Count() == 0 ? 1 : data[0]->TypeId(namespaceIndex);
    }
    answers[response.GetRequestId()].push_back(
        Answer_t{response.GetResponseHeader().GetServiceResult().Value().Value(), notification});
  }
  return answers;
}

// The type id a StatusChangeNotification reports, compared with the notification field of
// Answer_t.
constexpr uint32_t kStatusChange = 818;

// A subscription whose lifetime ran out waits for one request to carry the notice; a
// client that sends several at once gets the notice on the first and an answer on each
// of the others, and nothing is left waiting in the session.
TEST_F(SubscriptionWithSessionTest, ThreeRequestsQueuedAtLifetimeExpiryAreAllAnswered)
{
  uint32_t subscriptionId = Subscribe();
  ASSERT_NE(0u, subscriptionId);
  for (int tick = 0; tick < 30; ++tick) PublishingTick();
  ASSERT_TRUE(bed.timers->At(firstTimer).deleted) << "expired, waiting for a request";
  bed.channel->Clear();

  // These are posted directly because Publish would let the session finish each request before the
  // next arrives; here all three wait when the bed starts running.
  for (uint32_t id = 50; id < 53; ++id) {
    ScopedPtr_t<PublishRequestEvent_t> event(new PublishRequestEvent_t());
    event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(bed.channel.get());
    event->Request() = bed.NewRequest<PublishRequest_t>(id);
    PostEvent(session.get(), event);
  }
  bed.Run();

  std::map<uint32_t, std::vector<Answer_t>> answers = AnswersOf(*bed.channel);
  ASSERT_EQ(3u, answers.size());
  ASSERT_EQ(1u, answers[50].size());
  EXPECT_EQ(kStatusChange, answers[50][0].notification);
  for (uint32_t id = 51; id < 53; ++id) {
    ASSERT_EQ(1u, answers[id].size()) << id;
    EXPECT_EQ(BadNoSubscription, answers[id][0].result) << id;
  }
  EXPECT_EQ(50u, bed.channel->At<ResponseEvent_t>(0)->GetResponse()->GetRequestId()) << "the notice goes first";
  EXPECT_EQ(0u, session->SubscriptionCount());
  // Both counts matter: the session must regard no request as open, and its shared queue must hold
  // none.
  EXPECT_EQ(0u, session->OpenPublishRequestCount());
  EXPECT_EQ(0u, session->PublishRequests()->Count());
}

// Eight sessions whose subscriptions expire at the same tick, each with a different
// number of requests arriving with the expiry: however the session's, the
// subscription's and the others' events interleave, every request gets exactly one answer.
TEST_F(SubscriptionWithSessionTest, EightSessionsWithRequestsAtExpiryAnswerEveryRequestOnce)
{
  const uint32_t kSessions = 8;
  std::vector<IntrusivePtr_t<Session_t>> sessions;
  std::vector<size_t> publishingTimers;
  for (uint32_t n = 0; n < kSessions; ++n) {
    // Each session has its own token, 100 to 107, and the requests meant for it have to carry the
    // same one.
    uint32_t token = 100 + n;
    IntrusivePtr_t<Session_t> one = bed.ActiveSession(token);
    one->SetSubscriptionFactory(Make<SubscriptionFactory_t>());
    // Taken after the session is made and just before its subscription, so timers added in between
    // by other sessions do not shift the index.
    publishingTimers.push_back(bed.timers->Count());
    IntrusivePtr_t<CreateSubscriptionRequest_t> request = bed.NewRequest<CreateSubscriptionRequest_t>(10, token);
    request->RequestedPublishingInterval() = 100.0;
    // A lifetime of 3 with a keep-alive count of 1 puts expiry on the third tick: two are fired
    // and run below, and the third is fired together with the requests.
    request->RequestedLifetimeCount() = 3;
    request->RequestedMaxKeepAliveCount() = 1;
    request->PublishingEnabled() = Boolean_t(true);
    bed.Deliver<CreateSubscriptionRequestEvent_t>(one.get(), request, bed.channel.get());
    ASSERT_EQ(Good, bed.LastResult(*bed.channel));
    sessions.push_back(one);
  }
  // Late, asking for requests that do not come, one tick before the lifetime runs out.
  for (int tick = 0; tick < 2; ++tick) {
    for (size_t timer : publishingTimers) bed.timers->Fire(timer);
    bed.Run();
  }
  bed.channel->Clear();

  // The expiring tick and session n's n + 1 requests are all posted before anything runs.
  for (size_t timer : publishingTimers) bed.timers->Fire(timer);
  for (uint32_t n = 0; n < kSessions; ++n) {
    for (uint32_t k = 0; k <= n; ++k) {
      ScopedPtr_t<PublishRequestEvent_t> event(new PublishRequestEvent_t());
      event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(bed.channel.get());
      // All sessions answer into one channel, so ids must differ between them. Session 2 uses 3000
      // to 3002 and session 7 uses 8000 to 8007, 36 requests in all.
      event->Request() = bed.NewRequest<PublishRequest_t>(1000 * (n + 1) + k, 100 + n);
      PostEvent(sessions[n].get(), event);
    }
  }
  bed.Run();

  std::map<uint32_t, std::vector<Answer_t>> answers = AnswersOf(*bed.channel);
  for (uint32_t n = 0; n < kSessions; ++n) {
    SCOPED_TRACE(n);
    int notices = 0;
    for (uint32_t k = 0; k <= n; ++k) {
      // Indexing the map creates an empty entry for a request that got no answer, so the size
      // check reports it as 0 instead of 1.
      const std::vector<Answer_t>& got = answers[1000 * (n + 1) + k];
      ASSERT_EQ(1u, got.size()) << "request " << k;
      if (got[0].notification == kStatusChange) {
        ++notices;
      } else {
        EXPECT_EQ(BadNoSubscription, got[0].result) << "request " << k;
      }
    }
    // One expired subscription gives one notice however many requests were waiting; the rest, 7 of
    // the 8 for session 7, must be refused.
    EXPECT_EQ(1, notices);
    EXPECT_EQ(0u, sessions[n]->SubscriptionCount());
    EXPECT_EQ(0u, sessions[n]->OpenPublishRequestCount());
  }
}

}  // namespace
