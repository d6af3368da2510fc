/*
 * Steps a subscription through hand-fired publishing and sampling timers and checks which publish
 * responses come out, with which sequence numbers, and which state it ends in. A test makes a
 * subscription, queues publish requests or hands one over with Assign, fires ticks, then reads
 * what the recording session collected. Order matters: a request queued before a publish tick can
 * be answered in that tick, while a due message without one leaves the subscription Late and
 * asking the session. Sampling is separate from publishing, so a new value has to be sampled
 * before a publish tick can carry it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/subscription/support/subscription_fixture.h"
#include "types/notification_structures.h"

namespace subscription_test {
namespace {

class SubscriptionPublishTest : public SubscriptionTest_t {
protected:
  void SetUp() override
  {
    SubscriptionTest_t::SetUp();
    // Follows the base SetUp because that is what creates the configuration. The limit of 10
    // equals the default queueSize of ReportingItem and leaves room for the five samples the
    // backlog tests pile up.
    configuration->SetMaxMonitoredItemQueueSize(10);
  }
  // A Reporting item on an Int32 variable of namespace 1.
  uint32_t ReportingItem(const IntrusivePtr_t<Subscription_t>& subscription, uint32_t node, uint32_t clientHandle,
                         uint32_t queueSize = 10)
  {
    WantedItem_t wanted;
    wanted.node = node;
    wanted.clientHandle = clientHandle;
    wanted.queueSize = queueSize;
    wanted.samplingInterval = 100;
    return CreateOne(subscription, wanted);
  }
  // Needs at least one recorded response, as back() on an empty vector is undefined; hence the
  // ASSERT on the count in most tests. The reference survives later appends, because the list
  // holds pointers.
  const PublishResponse_t& LastPublished() { return *session->publishResponses.back(); }
};

TEST_F(SubscriptionPublishTest, KeepAlivesGoOutAtTheFirstTickAndThenEveryFifth)
{
  SubscriptionSettings_t settings = Settings();
  settings.maxKeepAliveCount = 5;
  // Far more than the 22 ticks run, so the lifetime cannot end the subscription midway.
  settings.lifetimeCount = 300;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  std::vector<int> sentAt;
  for (int tick = 1; tick <= 22; ++tick) {
    // A request leaves the queue only when a message uses it, so this keeps exactly one waiting
    // before each tick. That is also why the session is never asked for another.
    if (queue->Count() == 0) QueueRequest(uint32_t(tick));
    size_t before = session->publishResponses.size();
    PublishTick();
    if (session->publishResponses.size() > before) sentAt.push_back(tick);
  }
  EXPECT_EQ((std::vector<int>{1, 6, 11, 16, 21}), sentAt);
  for (const IntrusivePtr_t<PublishResponse_t>& response : session->publishResponses) {
    EXPECT_EQ(0u, NotificationKind(*response));
    EXPECT_EQ(1u, response->NotificationMessage().SequenceNumber().Value()) << "keep-alives do not advance it";
  }
  EXPECT_EQ(Subscription_t::kKeepAlive, subscription->CurrentStateId());
  EXPECT_TRUE(session->needed.empty());
}

// Wherever a data message falls in the keep-alive count, the next keep-alive follows it
// by exactly MaxKeepAliveCount intervals: an earlier one would spend a client's request.
TEST_F(SubscriptionPublishTest, AKeepAliveFollowsTheLastMessageByMaxKeepAliveCountIntervals)
{
  struct Case_t {
    int dataAt;  // the tick of the second data message; the first goes out at tick 1
    std::vector<int> keepAlivesAt;
  };
  // With a count of 3 and data at tick 2, keep-alives fall on 2 + 3 = 5, then 8 and 11; the next,
  // 14, lies beyond the 12 ticks run.
  const Case_t kCases[] = {
      {2, {5, 8, 11}},
      {3, {6, 9, 12}},
      {4, {7, 10}},  // where the keep-alive after the first message was due
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.dataAt);
    session->Clear();
    // The cases share one address space, so each takes its own node id: 2, 3 and 4.
    IntrusivePtr_t<IVariableNode_t> variable = VariableWith(uint32_t(c.dataAt), Int32Value(0));
    SubscriptionSettings_t settings = Settings();
    settings.maxKeepAliveCount = 3;
    settings.lifetimeCount = 300;
    IntrusivePtr_t<Subscription_t> subscription = Make(settings);
    ReportingItem(subscription, uint32_t(c.dataAt), 1);
    std::vector<int> dataAt;
    std::vector<int> keepAlivesAt;
    std::vector<uint32_t> numbers;
    for (int tick = 1; tick <= 12; ++tick) {
      if (tick == c.dataAt) {
        // The item already reported its initial 0 at tick 1, so the value has to differ from 0 to
        // cause a second data message; the tick number does.
        SetValue(variable, Int32Value(tick));
        // Earlier cases leave their subscriptions in made, so the last index picks the timers of
        // this one.
        SamplingTicks(2, made.size() - 1);
      }
      if (queue->Count() == 0) QueueRequest(uint32_t(tick));
      size_t before = session->publishResponses.size();
      PublishTick(made.size() - 1);
      if (session->publishResponses.size() == before) continue;
      const PublishResponse_t& sent = LastPublished();
      (NotificationKind(sent) == 0 ? keepAlivesAt : dataAt).push_back(tick);
      numbers.push_back(sent.NotificationMessage().SequenceNumber().Value());
    }
    EXPECT_EQ((std::vector<int>{1, c.dataAt}), dataAt);
    EXPECT_EQ(c.keepAlivesAt, keepAlivesAt);
    // Data messages take 1 and 2; keep-alives carry the next number without taking it.
    std::vector<uint32_t> expected{1, 2};
    // Pads with 3 for every keep-alive: data at tick 4 gives 1, 2, 3, 3, and data at tick 2 gives
    // 1, 2, 3, 3, 3.
    expected.resize(2 + c.keepAlivesAt.size(), 3);
    EXPECT_EQ(expected, numbers);
    subscription->Terminate();
    // The queue is shared by the cases, so a leftover request must not reach the next one. An
    // unset pointer from TakeFirst ends the loop.
    while (queue->TakeFirst().is_set()) {
    }
  }
}

TEST_F(SubscriptionPublishTest, ANotificationMessageCarriesTheQueuedChangesAndTheRequestsContext)
{
  VariableWith(1, Int32Value(11));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  ReportingItem(subscription, 1, 501);
  // QueueRequest derives the handle as id + 1000, so 40 must come back with 1040. The two
  // acknowledgement codes have to return as Results in the same order.
  IntrusivePtr_t<PendingPublishRequest_t> request = QueueRequest(40, {Good, BadSequenceNumberUnknown});
  PublishTick();

  ASSERT_EQ(1u, session->publishResponses.size());
  const PublishResponse_t& response = LastPublished();
  EXPECT_EQ(40u, response.GetRequestId());
  EXPECT_EQ(1040u, response.GetResponseHeader().GetRequestHandle().Value());
  EXPECT_NE(0, response.GetResponseHeader().GetTimestamp().Value());
  EXPECT_NE(0, response.NotificationMessage().PublishTime().Value());
  EXPECT_EQ(7u, response.SubscriptionId().Value());
  EXPECT_FALSE(response.MoreNotifications().Value());
  EXPECT_EQ(1u, response.NotificationMessage().SequenceNumber().Value());
  ASSERT_EQ(2u, response.Results().Count());
  EXPECT_EQ(Good, response.Results()[0]->Value().Value());
  EXPECT_EQ(BadSequenceNumberUnknown, response.Results()[1]->Value().Value());
  // 809 is the type id reported for a DataChangeNotification_t payload, 818 the one for a
  // StatusChangeNotification_t; 0 means no payload, which is a keep-alive.
  EXPECT_EQ(809u, NotificationKind(response));
  std::vector<Notified_t> seen = NotificationsOf(response);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(501u, seen[0].clientHandle);
  EXPECT_EQ(11.0, seen[0].value);
  EXPECT_TRUE(subscription->MessageSent());
  EXPECT_EQ(Subscription_t::kNormal, subscription->CurrentStateId());
  EXPECT_FALSE(subscription->ReportQueue()->HasItems());
}

TEST_F(SubscriptionPublishTest, SequenceNumbersCountMessagesOnlyAndSkipZero)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(1));
  SubscriptionSettings_t settings = Settings();
  // A count of 1 makes a keep-alive due on the first tick with nothing to report.
  settings.maxKeepAliveCount = 1;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  ReportingItem(subscription, 1, 1);
  QueueRequest(1);
  PublishTick();
  ASSERT_EQ(1u, session->publishResponses.size());
  EXPECT_EQ(1u, LastPublished().NotificationMessage().SequenceNumber().Value());

  // Nothing to send and a keep-alive due at once: it carries the next message's number.
  QueueRequest(2);
  PublishTick();
  ASSERT_EQ(2u, session->publishResponses.size());
  EXPECT_EQ(0u, NotificationKind(LastPublished()));
  EXPECT_EQ(2u, LastPublished().NotificationMessage().SequenceNumber().Value());

  SetValue(variable, Int32Value(2));
  SamplingTicks(2);
  QueueRequest(3);
  PublishTick();
  ASSERT_EQ(3u, session->publishResponses.size());
  EXPECT_EQ(809u, NotificationKind(LastPublished()));
  // Still 2: the keep-alive only showed the number, and this data message is the one that takes
  // it.
  EXPECT_EQ(2u, LastPublished().NotificationMessage().SequenceNumber().Value());

  // Jumps to the largest 32-bit number so that the wrap can be seen in one message: after
  // 0xFFFFFFFF comes 1, not 0.
  subscription->SetNextSequenceNumber(0xFFFFFFFFu);
  SetValue(variable, Int32Value(3));
  SamplingTicks(2);
  QueueRequest(4);
  PublishTick();
  EXPECT_EQ(0xFFFFFFFFu, LastPublished().NotificationMessage().SequenceNumber().Value());
  EXPECT_EQ(1u, subscription->NextSequenceNumber());
}

TEST_F(SubscriptionPublishTest, ABacklogGoesOutInMessagesOfMaxNotificationsEach)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(0));
  SubscriptionSettings_t settings = Settings();
  settings.maxNotificationsPerPublish = 2;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  ReportingItem(subscription, 1, 9);
  for (int32_t value = 1; value <= 4; ++value) {
    SetValue(variable, Int32Value(value));
    SamplingTicks(2);
  }
  // The initial 0 and the values 1 to 4 make five samples. The argument 1 is a monitored item id,
  // not the node number.
  ASSERT_EQ(5u, Item(subscription, 1)->QueuedCount());

  // One request for five samples at two per message: 0 and 1 go out now, three stay behind, and
  // with the queue empty the session has to be asked.
  QueueRequest(1);
  PublishTick();
  ASSERT_EQ(1u, session->publishResponses.size());
  EXPECT_EQ(2u, NotificationsOf(LastPublished()).size());
  EXPECT_TRUE(LastPublished().MoreNotifications().Value());
  EXPECT_TRUE(subscription->MoreNotifications());
  ASSERT_EQ(1u, session->needed.size()) << "the session is asked for the next request";
  EXPECT_EQ(7u, session->needed[0]);
  EXPECT_EQ(3u, session->neededPriorities[0]);

  // Handed over directly instead of through the queue, as the session does when it answers the
  // ask.
  IntrusivePtr_t<PendingPublishRequest_t> second(new SafeRefCount_t<PendingPublishRequest_t>());
  Assign(subscription, second);
  ASSERT_EQ(2u, session->publishResponses.size());
  std::vector<Notified_t> seen = NotificationsOf(LastPublished());
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(2.0, seen[0].value);
  EXPECT_EQ(3.0, seen[1].value);
  EXPECT_TRUE(LastPublished().MoreNotifications().Value());
  EXPECT_EQ(2u, session->needed.size());

  IntrusivePtr_t<PendingPublishRequest_t> third(new SafeRefCount_t<PendingPublishRequest_t>());
  Assign(subscription, third);
  ASSERT_EQ(3u, session->publishResponses.size());
  seen = NotificationsOf(LastPublished());
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(4.0, seen[0].value);
  EXPECT_FALSE(LastPublished().MoreNotifications().Value());
  // Unchanged, since the last message emptied the backlog and no further request is wanted.
  EXPECT_EQ(2u, session->needed.size());
  EXPECT_EQ(3u, LastPublished().NotificationMessage().SequenceNumber().Value());
}

TEST_F(SubscriptionPublishTest, QueuedRequestsCarryABacklogAtOnce)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(0));
  SubscriptionSettings_t settings = Settings();
  settings.maxNotificationsPerPublish = 2;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  ReportingItem(subscription, 1, 9);
  for (int32_t value = 1; value <= 4; ++value) {
    SetValue(variable, Int32Value(value));
    SamplingTicks(2);
  }
  // Five samples at two per message need three messages, so one tick spends three of the four
  // requests and leaves one queued.
  for (uint32_t id = 1; id <= 4; ++id) QueueRequest(id);
  PublishTick();
  ASSERT_EQ(3u, session->publishResponses.size());
  EXPECT_EQ(1u, queue->Count());
  EXPECT_TRUE(session->needed.empty());
  EXPECT_FALSE(LastPublished().MoreNotifications().Value());
}

TEST_F(SubscriptionPublishTest, NoLimitSendsTheWholeBacklogInOneMessageAndOverflowIsMarked)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(0));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  // A queue of 3 receives 0, 1, 2, 3 and 4, so 0 and 1 are dropped and 2, 3 and 4 remain.
  ReportingItem(subscription, 1, 9, 3);
  for (int32_t value = 1; value <= 4; ++value) {
    SetValue(variable, Int32Value(value));
    SamplingTicks(2);
  }
  QueueRequest(1);
  PublishTick();
  ASSERT_EQ(1u, session->publishResponses.size());
  std::vector<Notified_t> seen = NotificationsOf(LastPublished());
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ(2.0, seen[0].value);
  // The overflow mark sits on the oldest value kept, next to where the others were lost; the
  // newest one has a plain 0.
  EXPECT_EQ(0x480u, seen[0].status);
  EXPECT_EQ(4.0, seen[2].value);
  EXPECT_EQ(0u, seen[2].status);
}

// An item disabled after its sample was queued leaves a message with nothing in it: it
// goes out as a keep-alive, so the numbers the client sees have no gap.
TEST_F(SubscriptionPublishTest, AMessageThatEndsUpEmptyUsesNoSequenceNumber)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(1));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  uint32_t id = ReportingItem(subscription, 1, 1);
  QueueRequest(1);
  PublishTick();
  ASSERT_EQ(1u, session->publishResponses.size());
  EXPECT_EQ(1u, LastPublished().NotificationMessage().SequenceNumber().Value());

  SetValue(variable, Int32Value(2));
  SamplingTicks(2);
  ASSERT_TRUE(subscription->ReportQueue()->HasItems());
  StatusCode_t code(Good);
  // Mode 0 disables the item. This has to come after the sampling, so that the report queue
  // already holds an entry when its content disappears.
  ASSERT_TRUE(Item(subscription, id)->SetMonitoringMode(0, code).IsGood());
  QueueRequest(2);
  PublishTick();
  ASSERT_EQ(2u, session->publishResponses.size());
  EXPECT_EQ(0u, NotificationKind(LastPublished()));
  EXPECT_EQ(2u, LastPublished().NotificationMessage().SequenceNumber().Value());
  EXPECT_EQ(2u, subscription->NextSequenceNumber());

  // Back in mode 2 the item samples again, and its data message takes the number 2 that the
  // keep-alive left unused.
  ASSERT_TRUE(Item(subscription, id)->SetMonitoringMode(2, code).IsGood());
  SamplingTicks(2);
  QueueRequest(3);
  PublishTick();
  ASSERT_EQ(3u, session->publishResponses.size());
  EXPECT_EQ(809u, NotificationKind(LastPublished()));
  EXPECT_EQ(2u, LastPublished().NotificationMessage().SequenceNumber().Value());
}

TEST_F(SubscriptionPublishTest, LateAsksForARequestAndAnswersTheOneItIsHanded)
{
  VariableWith(1, Int32Value(1));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  ReportingItem(subscription, 1, 1);
  // There is data to send but no request to carry it, which is what makes the subscription Late.
  PublishTick();
  EXPECT_EQ(Subscription_t::kLate, subscription->CurrentStateId());
  ASSERT_EQ(1u, session->needed.size());

  // Handed nothing, it asks again.
  Assign(subscription, IntrusivePtr_t<PendingPublishRequest_t>());
  EXPECT_EQ(2u, session->needed.size());
  EXPECT_EQ(Subscription_t::kLate, subscription->CurrentStateId());

  IntrusivePtr_t<PendingPublishRequest_t> request(new SafeRefCount_t<PendingPublishRequest_t>());
  Assign(subscription, request);
  ASSERT_EQ(1u, session->publishResponses.size());
  EXPECT_EQ(809u, NotificationKind(LastPublished()));
  EXPECT_EQ(Subscription_t::kNormal, subscription->CurrentStateId());
  // Back at the full lifetimeCount of 30; the tick without a request had used up one.
  EXPECT_EQ(30u, subscription->LifetimeCounter());
}

TEST_F(SubscriptionPublishTest, LateWithNothingToSendAnswersWithAKeepAlive)
{
  IntrusivePtr_t<Subscription_t> subscription = Make();
  // The first message is due at the first tick even without items, so a missing request makes it
  // Late here too.
  PublishTick();
  ASSERT_EQ(Subscription_t::kLate, subscription->CurrentStateId());
  IntrusivePtr_t<PendingPublishRequest_t> request(new SafeRefCount_t<PendingPublishRequest_t>());
  Assign(subscription, request);
  ASSERT_EQ(1u, session->publishResponses.size());
  EXPECT_EQ(0u, NotificationKind(LastPublished()));
  EXPECT_EQ(Subscription_t::kKeepAlive, subscription->CurrentStateId());
  EXPECT_TRUE(subscription->MessageSent());
}

TEST_F(SubscriptionPublishTest, ARequestHandedOverWithoutUseGoesBackToTheSession)
{
  IntrusivePtr_t<Subscription_t> subscription = Make();
  IntrusivePtr_t<PendingPublishRequest_t> request(new SafeRefCount_t<PendingPublishRequest_t>());
  // No tick has run, so nothing is due and the request cannot be answered yet.
  Assign(subscription, request);
  EXPECT_EQ(Subscription_t::kNormal, subscription->CurrentStateId());
  ASSERT_EQ(1u, session->returned.size());
  // Compares addresses: the very same request object must come back, not a copy of it.
  EXPECT_EQ(request.get(), session->returned[0].get());
  EXPECT_EQ(0u, queue->Count()) << "the session decides where it goes";
  EXPECT_TRUE(session->publishResponses.empty());

  // In KeepAlive likewise.
  QueueRequest(1);
  // The first tick spends the queued request on the initial keep-alive; the second finds nothing
  // due and leaves the state at KeepAlive.
  PublishTick();
  PublishTick();
  ASSERT_EQ(Subscription_t::kKeepAlive, subscription->CurrentStateId());
  IntrusivePtr_t<PendingPublishRequest_t> another(new SafeRefCount_t<PendingPublishRequest_t>());
  Assign(subscription, another);
  ASSERT_EQ(2u, session->returned.size());
  EXPECT_EQ(another.get(), session->returned[1].get());
}

TEST_F(SubscriptionPublishTest, WithoutRequestsTheLifetimeRunsOutAndTheNextRequestCarriesTheNotice)
{
  VariableWith(1, Int32Value(1));
  SubscriptionSettings_t settings = Settings();
  // Each tick without a request takes one from the counter: 3 becomes 2, then 1, and the third
  // tick reaches the end.
  settings.lifetimeCount = 3;
  settings.maxKeepAliveCount = 1;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  ReportingItem(subscription, 1, 1);
  ASSERT_EQ(1u, configuration->GetMonitoredItemCount());

  PublishTick();
  EXPECT_EQ(Subscription_t::kLate, subscription->CurrentStateId());
  PublishTick();
  EXPECT_EQ(1u, subscription->LifetimeCounter());
  EXPECT_EQ(Subscription_t::kLate, subscription->CurrentStateId());
  PublishTick();
  EXPECT_EQ(Subscription_t::kLifetimeExpired, subscription->CurrentStateId());
  // Items and timers are given up at expiry, without waiting for a request. Only the notice and
  // the closing stay pending.
  EXPECT_EQ(0u, configuration->GetMonitoredItemCount());
  EXPECT_EQ(0u, subscription->MonitoredItemCount());
  EXPECT_TRUE(PublishingTimer().deleted);
  EXPECT_TRUE(SamplingTimer().deleted);
  EXPECT_EQ(2u, session->needed.size());
  EXPECT_TRUE(session->closed.empty()) << "told only once the notice can go out";

  IntrusivePtr_t<PendingPublishRequest_t> request(new SafeRefCount_t<PendingPublishRequest_t>());
  request->RequestId() = 77;
  // The request is answered with the status change, and only then does the session learn that
  // subscription 7 is closed.
  Assign(subscription, request);
  ASSERT_EQ(1u, session->publishResponses.size());
  EXPECT_EQ(77u, LastPublished().GetRequestId());
  EXPECT_EQ(818u, NotificationKind(LastPublished()));
  const StatusChangeNotification_t* change = RuntimeCast<const StatusChangeNotification_t*>(
      LastPublished().NotificationMessage().NotificationData()[0]->Payload().get());
  ASSERT_NE(nullptr, change);
  EXPECT_EQ(BadTimeout, change->Status().Value().Value());
  EXPECT_EQ((std::vector<uint32_t>{7}), session->closed);
  EXPECT_EQ(Subscription_t::kClosed, subscription->CurrentStateId());
  // The two holders are the local pointer and the made vector. A higher count would mean that
  // something still keeps the closed subscription alive.
  EXPECT_EQ(2, subscription->RefCount()) << "nothing but the test and the fixture hold it";
}

TEST_F(SubscriptionPublishTest, ALifetimeRunningOutWithARequestQueuedClosesAtOnce)
{
  SubscriptionSettings_t settings = Settings();
  settings.lifetimeCount = 3;
  settings.maxKeepAliveCount = 1;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  PublishTick();
  PublishTick();
  // Queued after two empty ticks, with the counter at 1. It does not save the subscription: the
  // third tick still ends the lifetime, and this request carries the notice straight away.
  QueueRequest(5);
  PublishTick();
  EXPECT_EQ(Subscription_t::kClosed, subscription->CurrentStateId());
  EXPECT_EQ((std::vector<uint32_t>{7}), session->closed);
  ASSERT_EQ(1u, session->publishResponses.size());
  EXPECT_EQ(818u, NotificationKind(LastPublished()));
  EXPECT_EQ(1u, LastPublished().NotificationMessage().SequenceNumber().Value());
  EXPECT_EQ(0u, queue->Count());
}

TEST_F(SubscriptionPublishTest, ATickArrivingWhileOneWaitsIsDropped)
{
  IntrusivePtr_t<Subscription_t> subscription = Make();
  // Fires without running the pool, unlike PublishTick, so the events pile up. Of the four, one
  // publishing and one sampling tick are kept.
  timers->Fire(PublishingTimer());
  timers->Fire(PublishingTimer());
  timers->Fire(SamplingTimer());
  timers->Fire(SamplingTimer());
  EXPECT_EQ(2u, subscription->QueuedEventCount());
  RunAll();
  EXPECT_EQ(Subscription_t::kLate, subscription->CurrentStateId());
  EXPECT_EQ(29u, subscription->LifetimeCounter()) << "one publishing tick was processed";
  // Armed again after each tick.
  timers->Fire(PublishingTimer());
  EXPECT_EQ(1u, subscription->QueuedEventCount());
  RunAll();
  EXPECT_EQ(28u, subscription->LifetimeCounter());
}

TEST_F(SubscriptionPublishTest, PublishingDisabledSendsKeepAlivesOnly)
{
  VariableWith(1, Int32Value(1));
  SubscriptionSettings_t settings = Settings();
  settings.publishingEnabled = false;
  settings.maxKeepAliveCount = 2;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  ReportingItem(subscription, 1, 1);
  for (int tick = 0; tick < 4; ++tick) {
    QueueRequest(uint32_t(tick));
    PublishTick();
  }
  // Without this, the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(session->publishResponses.empty());
  for (const IntrusivePtr_t<PublishResponse_t>& response : session->publishResponses) {
    EXPECT_EQ(0u, NotificationKind(*response));
  }
  EXPECT_TRUE(subscription->ReportQueue()->HasItems()) << "the changes wait for publishing to be enabled";
}

}  // namespace
}  // namespace subscription_test
