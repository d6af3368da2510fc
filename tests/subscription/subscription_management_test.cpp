/*
 * Drives a subscription through its management requests and checks the answers, counters, timers
 * and state left behind. Helpers wrap a request in an event and hand it to the subscription, after
 * which the recorded session holds what came back; method calls answer through a completion object
 * instead. Time passes only when a test fires the manual timers, so counter values follow from the
 * number of ticks. Further tests cover requests that arrive too late or incomplete, a failed
 * start, the factory, and the grouping of items by sampling interval.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "addressspace/i_callback_call_method_completed.h"
#include "session/delete_subscription_event.h"
#include "session/get_monitored_items_event.h"
#include "session/modify_monitored_items_request_event.h"
#include "session/modify_subscription_request_event.h"
#include "session/republish_request_event.h"
#include "session/set_publishing_mode_request_event.h"
#include "subscription/sampling_group.h"
#include "subscription/subscription_factory.h"
#include "tests/subscription/support/subscription_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/method_structures.h"
#include "types/service_fault.h"
#include "types/subscription_messages.h"

namespace subscription_test {
namespace {

// Keeps the result a GetMonitoredItems call completes with.
class MethodCompletion_t : public ICallbackCallMethodCompleted_t, public Allocatable_t {
public:
  // Counting is switched off because the tests keep this object on the stack: an IntrusivePtr to
  // it must not delete it. It therefore has to outlive the event that points to it.
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}
  // Forwards to the other overload, so a completion is counted once whichever one is used.
  Status_t CallMethodCompleted(const IntrusivePtr_t<CallMethodResult_t>& result,
                               const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return CallMethodCompleted(result);
  }
  Status_t CallMethodCompleted(const IntrusivePtr_t<CallMethodResult_t>& result) override
  {
    ++calls;
    completed = result;
    return Good;
  }
  int calls = 0;
  IntrusivePtr_t<CallMethodResult_t> completed;
};

// Gives an empty list when the argument is not an array of UInt32. The index must lie within the
// output arguments.
std::vector<uint32_t> HandlesOf(const CallMethodResult_t& result, uint32_t index)
{
  std::vector<uint32_t> handles;
  const ArrayUA_t<UInt32_t>* array = RuntimeCast<const ArrayUA_t<UInt32_t>*>(result.OutputArguments()[index].get());
  if (array == nullptr) return handles;
  for (uint32_t i = 0; i < array->Count(); ++i) handles.push_back((*array)[i]->Value());
  return handles;
}

// The plain trace lines with their levels.
class LevelRecorder_t : public ITraceListener_t {
public:
  // Listens from construction to destruction, so its scope decides which traces are collected.
  LevelRecorder_t() { SetTraceListener(this); }
  ~LevelRecorder_t() override { ClearTraceListener(); }
  void TraceWithLocation(int32_t, const char*, int32_t, const char*, va_list&) override {}
  void Trace(int32_t level, const char* format, va_list& args) override
  {
    char text[256];
    // vsnprintf uses up the list it is given; the copy leaves the caller's args usable. Text
    // beyond 255 characters is cut.
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    lines.push_back({level, text});
  }
  std::vector<std::pair<int32_t, std::string>> lines;
};

class SubscriptionManagementTest : public SubscriptionTest_t {
protected:
  // Returns null unless the request brought exactly one new response and that response is of the
  // expected type. A fault counts as a response, so after a null the caller can still read it from
  // the session. The handle is fixed at 5, which the tests look for in the answer.
  ModifySubscriptionResponse_t* Modify(const IntrusivePtr_t<Subscription_t>& subscription, double interval,
                                       uint32_t lifetime, uint32_t keepAlive, uint32_t maxNotifications = 0,
                                       uint8_t priority = 0)
  {
    IntrusivePtr_t<ModifySubscriptionRequest_t> request = Stamped<ModifySubscriptionRequest_t>(5);
    request->SubscriptionId() = 7;
    request->RequestedPublishingInterval() = interval;
    request->RequestedLifetimeCount() = lifetime;
    request->RequestedMaxKeepAliveCount() = keepAlive;
    request->MaxNotificationsPerPublish() = maxNotifications;
    request->Priority() = priority;
    ScopedPtr_t<ModifySubscriptionRequestEvent_t> event(new ModifySubscriptionRequestEvent_t());
    event->Request() = request;
    size_t before = session->responses.size();
    Send(subscription, event);
    if (session->responses.size() != before + 1) return nullptr;
    return session->Last<ModifySubscriptionResponse_t>();
  }
  void SetPublishing(const IntrusivePtr_t<Subscription_t>& subscription, bool enabled)
  {
    IntrusivePtr_t<SetPublishingModeRequest_t> request = Stamped<SetPublishingModeRequest_t>();
    request->PublishingEnabled() = Boolean_t(enabled);
    ScopedPtr_t<SetPublishingModeRequestEvent_t> event(new SetPublishingModeRequestEvent_t());
    event->Request() = request;
    Send(subscription, event);
  }
  // Sets the session id that the subscription insists on. The completion must stay alive until
  // Send has run the event.
  void GetMonitoredItems(const IntrusivePtr_t<Subscription_t>& subscription, MethodCompletion_t& completion)
  {
    ScopedPtr_t<GetMonitoredItemsEvent_t> event(new GetMonitoredItemsEvent_t());
    event->SessionId() = helpers_test::Id(1234);
    event->SubscriptionId() = 7;
    event->Completion() = IntrusivePtr_t<ICallbackCallMethodCompleted_t>(&completion);
    Send(subscription, event);
  }
  void Delete(const IntrusivePtr_t<Subscription_t>& subscription)
  {
    ScopedPtr_t<DeleteSubscriptionEvent_t> event(new DeleteSubscriptionEvent_t());
    Send(subscription, event);
  }
};

TEST_F(SubscriptionManagementTest, ModifySubscriptionRevisesWhatItIsAsked)
{
  struct Case_t {
    const char* name;
    // Serves as both timer resolution and minimum publishing interval, so a request under the
    // minimum comes back as this number.
    uint32_t resolution;
    double interval;
    uint32_t lifetime;
    uint32_t keepAlive;
    double revisedInterval;
    uint32_t revisedLifetime;
    uint32_t revisedKeepAlive;
  };
  // The interval is rounded up to a multiple of the resolution: 120 at 100 gives 200. The
  // keep-alive count ends between 1 and 1000, and the lifetime count is raised to three times it,
  // 2 becoming 30 for a keep-alive of 10, with 10000 as its cap. NaN fails ordinary comparisons,
  // and 1e300 must not overflow the conversion, so it ends at the largest multiple of 50 that fits
  // 64 bits.
  const Case_t cases[] = {
      {"ZeroTakesMinimum", 50, 0, 30, 10, 50, 30, 10},
      {"NegativeTakesMinimum", 50, -5, 30, 10, 50, 30, 10},
      {"NaNTakesMinimum", 50, std::nan(""), 30, 10, 50, 30, 10},
      {"ExampleZeroTakesMinimumRounded", 100, 0, 30, 10, 100, 30, 10},
      {"RoundedUpToResolution", 100, 120, 30, 10, 200, 30, 10},
      {"BelowOneMillisecondTakesMinimum", 100, 0.5, 30, 10, 100, 30, 10},
      {"KeepAliveZeroRaised", 50, 100, 30, 0, 100, 30, 1},
      {"KeepAliveCapped", 50, 100, 3000, 5000, 100, 3000, 1000},
      {"LifetimeRaisedToThreeKeepAlives", 50, 100, 2, 10, 100, 30, 10},
      {"LifetimeCapped", 50, 100, 0xFFFFFFFFu, 10, 100, 10000, 10},
      {"HugeIntervalStaysInRange", 50, 1e300, 30, 10, double((UINT64_MAX / 50) * 50), 30, 10},
  };
  for (const Case_t& c : cases) {
    configuration->SetTimerResolution(c.resolution);
    configuration->SetMinPublishingInterval(c.resolution);
    IntrusivePtr_t<Subscription_t> subscription = Make();
    ModifySubscriptionResponse_t* response = Modify(subscription, c.interval, c.lifetime, c.keepAlive, 4, 9);
    ASSERT_NE(nullptr, response) << c.name;
    EXPECT_EQ(c.revisedInterval, response->RevisedPublishingInterval().Value()) << c.name;
    EXPECT_EQ(c.revisedLifetime, response->RevisedLifetimeCount().Value()) << c.name;
    EXPECT_EQ(c.revisedKeepAlive, response->RevisedMaxKeepAliveCount().Value()) << c.name;
    EXPECT_EQ(95u, response->GetRequestId()) << c.name;
    EXPECT_EQ(5u, response->GetResponseHeader().GetRequestHandle().Value()) << c.name;
    EXPECT_EQ(Good, response->GetResponseHeader().GetServiceResult().Value().Value()) << c.name;
    // The modification also restarts the lifetime countdown from the revised count.
    EXPECT_EQ(c.revisedLifetime, subscription->LifetimeCounter()) << c.name;
    EXPECT_EQ(4u, subscription->MaxNotificationsPerPublish()) << c.name;
    EXPECT_EQ(9u, subscription->Priority()) << c.name;
    // The timer takes a 32-bit interval, so a larger revised interval is clamped for it while the
    // response keeps the full number. Casting an out-of-range double would be undefined behaviour.
    uint32_t period = c.revisedInterval >= 4294967295.0 ? UINT32_MAX : uint32_t(c.revisedInterval);
    // Subscriptions of earlier cases are still listed, so the last index picks this one.
    EXPECT_EQ(period, PublishingTimer(made.size() - 1).interval) << c.name;
  }
}

// The new count is compared with the old count, not with the countdown. Going from 4 to 6 leaves
// the countdown at 2; going from 6 to 3 sets it to 3, although 2 was already below that.
TEST_F(SubscriptionManagementTest, OnlyALowerKeepAliveCountRestartsTheKeepAliveCountdown)
{
  SubscriptionSettings_t settings = Settings();
  settings.maxKeepAliveCount = 4;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  // The one request is spent on the first keep-alive, and the later ticks have none to answer.
  QueueRequest(1);
  PublishTick();  // the first keep-alive
  PublishTick();  // to KeepAlive, counting down
  PublishTick();  // counts down
  ASSERT_EQ(Subscription_t::kKeepAlive, subscription->CurrentStateId());
  ASSERT_EQ(2u, subscription->KeepAliveCounter());
  ASSERT_NE(nullptr, Modify(subscription, 100, 300, 6));
  EXPECT_EQ(2u, subscription->KeepAliveCounter());
  ASSERT_NE(nullptr, Modify(subscription, 100, 300, 3));
  EXPECT_EQ(3u, subscription->KeepAliveCounter());
}

TEST_F(SubscriptionManagementTest, SetPublishingModeAndRepublishAreSignsOfLife)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(0));
  SubscriptionSettings_t settings = Settings();
  // One notification per publish makes the two queued values, the initial 0 and the later 1, need
  // two publishes. The single request serves the first, so MoreNotifications stays set.
  settings.maxNotificationsPerPublish = 1;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  configuration->SetMaxMonitoredItemQueueSize(5);
  WantedItem_t wanted;
  wanted.node = 1;
  wanted.queueSize = 5;
  CreateOne(subscription, wanted);
  SetValue(variable, Int32Value(1));
  SamplingTicks(1);
  QueueRequest(1);
  PublishTick();
  ASSERT_TRUE(subscription->MoreNotifications());
  // Two ticks without a request take the lifetime counter from 30 to 28.
  PublishTick();
  PublishTick();
  ASSERT_EQ(28u, subscription->LifetimeCounter());

  size_t answers = session->responses.size();
  SetPublishing(subscription, true);
  EXPECT_FALSE(subscription->MoreNotifications()) << "cleared whether or not the mode changes";
  EXPECT_EQ(30u, subscription->LifetimeCounter());
  SetPublishing(subscription, false);
  EXPECT_FALSE(subscription->PublishingEnabled());

  // Counts down once more, so that the return to 30 below can only come from the republish.
  PublishTick();
  ASSERT_EQ(29u, subscription->LifetimeCounter());
  ScopedPtr_t<RepublishRequestEvent_t> republish(new RepublishRequestEvent_t());
  republish->Request() = Stamped<RepublishRequest_t>();
  Send(subscription, republish);
  EXPECT_EQ(30u, subscription->LifetimeCounter());
  EXPECT_EQ(answers, session->responses.size()) << "the session answers these itself";
}

TEST_F(SubscriptionManagementTest, GetMonitoredItemsListsTheHandlesInCreationOrder)
{
  VariableWith(1, Int32Value(1));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  MethodCompletion_t empty;
  GetMonitoredItems(subscription, empty);
  ASSERT_EQ(1, empty.calls);
  EXPECT_EQ(Good, empty.completed->StatusCode().Value().Value());
  // Both arrays are present even when the subscription has no items.
  ASSERT_EQ(2u, empty.completed->OutputArguments().Count());
  EXPECT_TRUE(HandlesOf(*empty.completed, 0).empty());
  EXPECT_TRUE(HandlesOf(*empty.completed, 1).empty());

  WantedItem_t wanted;
  wanted.node = 1;
  // Handles are given out of numerical order, so a sorted list would show: 30, 10, 20 must come
  // back as they are. The first output holds the ids given by the subscription, 1 to 3, the second
  // these client handles, index by index.
  wanted.clientHandle = 30;
  CreateOne(subscription, wanted);
  wanted.clientHandle = 10;
  CreateOne(subscription, wanted);
  wanted.clientHandle = 20;
  CreateOne(subscription, wanted);
  MethodCompletion_t listed;
  GetMonitoredItems(subscription, listed);
  ASSERT_EQ(1, listed.calls);
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), HandlesOf(*listed.completed, 0));
  EXPECT_EQ((std::vector<uint32_t>{30, 10, 20}), HandlesOf(*listed.completed, 1));

  // A call that lost its session id is refused before anything is done.
  travo_test::TraceRecorder_t recorder;
  MethodCompletion_t refused;
  // Built without the helper, which would fill in the session id.
  ScopedPtr_t<GetMonitoredItemsEvent_t> event(new GetMonitoredItemsEvent_t());
  event->SubscriptionId() = 7;
  event->Completion() = IntrusivePtr_t<ICallbackCallMethodCompleted_t>(&refused);
  Send(subscription, event);
  EXPECT_EQ(0, refused.calls);
  EXPECT_EQ(1u, recorder.CountReports(BadUnexpectedError));
}

TEST_F(SubscriptionManagementTest, DeleteSubscriptionClosesItAndEverythingItHeld)
{
  VariableWith(1, Int32Value(1));
  CountingListener_t listener;
  // The configuration belongs to the fixture and outlives this listener, so the pointer is taken
  // out again at the end of the test.
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>(&listener));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  WantedItem_t wanted;
  wanted.node = 1;
  CreateOne(subscription, wanted);
  CreateOne(subscription, wanted);
  ASSERT_EQ(2u, configuration->GetMonitoredItemCount());
  Delete(subscription);
  EXPECT_EQ(Subscription_t::kClosed, subscription->CurrentStateId());
  EXPECT_EQ(0u, configuration->GetMonitoredItemCount());
  EXPECT_EQ(2, listener.deleted);
  EXPECT_EQ(0u, subscription->SamplingGroupCount());
  EXPECT_FALSE(subscription->ReportQueue().is_set());
  // A timer left running would keep posting ticks to a closed subscription.
  EXPECT_TRUE(PublishingTimer().deleted);
  EXPECT_TRUE(SamplingTimer().deleted);
  EXPECT_TRUE(session->publishResponses.empty());
  EXPECT_TRUE(session->closed.empty()) << "the session already forgot it";

  // A second one finds an actor that takes no more events.
  Delete(subscription);
  EXPECT_EQ(Subscription_t::kClosed, subscription->CurrentStateId());
  // The event is dropped rather than left waiting in the queue.
  EXPECT_EQ(0u, subscription->QueuedEventCount());
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>());
}

TEST_F(SubscriptionManagementTest, AnExpiredSubscriptionRefusesRequestsInsteadOfLeavingThemUnanswered)
{
  SubscriptionSettings_t settings = Settings();
  // With a keep-alive count of 1, a lifetime of 3 is the least that the three-to-one rule permits.
  // No publish request is queued, so three ticks use it up.
  settings.lifetimeCount = 3;
  settings.maxKeepAliveCount = 1;
  IntrusivePtr_t<Subscription_t> subscription = Make(settings);
  for (int i = 0; i < 3; ++i) PublishTick();
  ASSERT_EQ(Subscription_t::kLifetimeExpired, subscription->CurrentStateId());

  ModifySubscriptionResponse_t* modified = Modify(subscription, 100, 30, 10);
  EXPECT_EQ(nullptr, modified);
  ServiceFault_t* fault = session->Last<ServiceFault_t>();
  ASSERT_NE(nullptr, fault);
  EXPECT_EQ(BadSubscriptionIdInvalid, fault->GetResponseHeader().GetServiceResult().Value().Value());
  EXPECT_EQ(5u, fault->GetResponseHeader().GetRequestHandle().Value());

  ScopedPtr_t<ModifyMonitoredItemsRequestEvent_t> items(new ModifyMonitoredItemsRequestEvent_t());
  // Handle 8 tells this fault from the earlier one, which carries 5 and would otherwise satisfy
  // the check.
  items->Request() = Stamped<ModifyMonitoredItemsRequest_t>(8);
  Send(subscription, items);
  fault = session->Last<ServiceFault_t>();
  ASSERT_NE(nullptr, fault);
  EXPECT_EQ(8u, fault->GetResponseHeader().GetRequestHandle().Value());

  MethodCompletion_t completion;
  GetMonitoredItems(subscription, completion);
  // The answer to a method call goes through its completion, so the refusal arrives there as a
  // status and not as a fault.
  ASSERT_EQ(1, completion.calls);
  EXPECT_EQ(BadSubscriptionIdInvalid, completion.completed->StatusCode().Value().Value());

  // Sampling ticks and republishes find nothing to do; the deletion still closes it.
  Delete(subscription);
  EXPECT_EQ(Subscription_t::kClosed, subscription->CurrentStateId());
}

TEST_F(SubscriptionManagementTest, ARequestEventWithoutItsRequestIsReportedAndDropped)
{
  IntrusivePtr_t<Subscription_t> subscription = Make();
  travo_test::TraceRecorder_t recorder;
  // The request is left unset, so there is no handle to answer to; the subscription reports the
  // error once, sends nothing and stays in its state.
  ScopedPtr_t<ModifyMonitoredItemsRequestEvent_t> event(new ModifyMonitoredItemsRequestEvent_t());
  Send(subscription, event);
  EXPECT_TRUE(session->responses.empty());
  EXPECT_EQ(1u, recorder.CountReports(BadUnexpectedError));
  EXPECT_EQ(Subscription_t::kNormal, subscription->CurrentStateId());
}

TEST_F(SubscriptionManagementTest, TerminateEndsTheSubscriptionAtOnce)
{
  VariableWith(1, Int32Value(1));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  WantedItem_t wanted;
  wanted.node = 1;
  CreateOne(subscription, wanted);
  // Fired but not run: the tick is still queued when Terminate is called, and Terminate must
  // discard it.
  timers->Fire(PublishingTimer());
  subscription->Terminate();
  EXPECT_EQ(0u, subscription->QueuedEventCount());
  EXPECT_EQ(0u, configuration->GetMonitoredItemCount());
  EXPECT_TRUE(PublishingTimer().deleted);
  EXPECT_TRUE(SamplingTimer().deleted);
  RunAll();
  EXPECT_TRUE(session->publishResponses.empty());
  EXPECT_TRUE(session->needed.empty());
}

// Makes the first few timers and refuses the rest.
class RationedTimers_t : public travo_test::ManualTimerProvider_t {
public:
  // Refuses before reaching the base class, so the inherited list holds only the timers that were
  // granted.
  Status_t CreatePeriodicTimer(uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                               IntrusivePtr_t<ITimer_t>& timer) override
  {
    if (allowed == 0) return BadOutOfMemory;
    --allowed;
    return ManualTimerProvider_t::CreatePeriodicTimer(interval, callback, timer);
  }
  int allowed = 0;
};

// Initialise asks for two timers. With none allowed the first fails; with one allowed the second
// fails and the first must be deleted again.
TEST_F(SubscriptionManagementTest, AFailedInitialiseLeavesNothingRunning)
{
  for (int allowed : {0, 1}) {
    IntrusivePtr_t<RationedTimers_t> rationed(new SafeRefCount_t<RationedTimers_t>());
    rationed->allowed = allowed;
    configuration->SetTimerProvider(rationed);
    IntrusivePtr_t<Subscription_t> subscription(new SafeRefCount_t<Subscription_t>());
    EXPECT_EQ(BadOutOfMemory, subscription->Initialise(Settings()).Value()) << allowed << " timers";
    // The one reference is the test's own pointer. A timer callback still holding the subscription
    // would raise the count and keep it from being freed.
    EXPECT_EQ(1, subscription->RefCount()) << allowed << " timers: nothing keeps it alive";
    ASSERT_EQ(size_t(allowed), rationed->timers.size());
    for (const IntrusivePtr_t<travo_test::ManualTimerProvider_t::Timer_t>& timer : rationed->timers) {
      EXPECT_TRUE(timer->deleted);
    }
    ScopedPtr_t<DeleteSubscriptionEvent_t> event(new DeleteSubscriptionEvent_t());
    PostEvent(subscription.get(), event);
    EXPECT_EQ(0u, subscription->QueuedEventCount()) << "it takes no events";
  }
  // The fixture's configuration would otherwise go on using the rationed timers.
  configuration->SetTimerProvider(timers);
}

TEST_F(SubscriptionManagementTest, TheFactoryMakesRunningSubscriptions)
{
  IntrusivePtr_t<SubscriptionFactory_t> factory(new SafeRefCount_t<SubscriptionFactory_t>());
  IntrusivePtr_t<IActiveObject_t> subscription;
  ASSERT_TRUE(factory->CreateSubscription(Settings(), subscription).IsGood());
  ASSERT_TRUE(subscription.is_set());
  // The publishing timer comes first, the sampling timer second; the indexes below depend on this
  // order.
  ASSERT_EQ(2u, timers->timers.size());
  EXPECT_EQ(100u, timers->timers[0]->interval);
  EXPECT_EQ(50u, timers->timers[1]->interval);
  // No publish request is queued, so the tick adds an entry to needed instead of sending a
  // response.
  timers->Fire(*timers->timers[0]);
  RunAll();
  EXPECT_EQ(1u, session->needed.size());
  subscription->Terminate();

  // Without a configuration nothing is made.
  SubscriptionSettings_t broken = Settings();
  broken.configuration.reset();
  IntrusivePtr_t<IActiveObject_t> none;
  EXPECT_EQ(BadUnexpectedError, factory->CreateSubscription(broken, none).Value());
  EXPECT_FALSE(none.is_set());
}

// Sampling ticks are 50 ms apart here, so an interval of 250 means 5 ticks per sample and 100
// means 2. Each item starts with its initial value queued. After four ticks only the 100 group has
// sampled, at the second and the fourth tick; the 250 group follows at the fifth.
TEST_F(SubscriptionManagementTest, ItemsOfOneIntervalShareAGroupThatCountsWholeTicks)
{
  configuration->SetMaxMonitoredItemQueueSize(10);
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(0));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  WantedItem_t wanted;
  wanted.node = 1;
  wanted.samplingInterval = 250;
  wanted.queueSize = 10;
  uint32_t first = CreateOne(subscription, wanted);
  uint32_t second = CreateOne(subscription, wanted);
  wanted.samplingInterval = 100;
  uint32_t other = CreateOne(subscription, wanted);
  ASSERT_EQ(2u, subscription->SamplingGroupCount());
  IntrusivePtr_t<Subscription_t::SamplingGroup_t> group = subscription->FindSamplingGroup(250);
  ASSERT_TRUE(group.is_set());
  EXPECT_EQ(5u, group->ticksPerSample);
  EXPECT_EQ(2u, group->items.Count());

  SetValue(variable, Int32Value(1));
  SamplingTicks(4);
  EXPECT_EQ(1u, Item(subscription, first)->QueuedCount());
  EXPECT_EQ(2u, Item(subscription, other)->QueuedCount()) << "changed at the second tick, the same at the fourth";
  SamplingTicks(1);
  EXPECT_EQ(2u, Item(subscription, first)->QueuedCount());
  EXPECT_EQ(2u, Item(subscription, second)->QueuedCount());

  IntrusivePtr_t<MonitoredItem_t> firstItem = subscription->FindMonitoredItem(first);
  // The group stays as long as one item is left in it; the second removal dissolves it.
  subscription->RemoveItemFromSamplingGroup(firstItem);
  EXPECT_EQ(2u, subscription->SamplingGroupCount());
  IntrusivePtr_t<MonitoredItem_t> secondItem = subscription->FindMonitoredItem(second);
  subscription->RemoveItemFromSamplingGroup(secondItem);
  EXPECT_EQ(1u, subscription->SamplingGroupCount());
  EXPECT_FALSE(subscription->FindSamplingGroup(250).is_set());
  // An item in no group, and none at all, are ignored.
  subscription->RemoveItemFromSamplingGroup(firstItem);
  // Created after the ignored removal above, so the single line belongs to the null pointer alone.
  travo_test::TraceRecorder_t recorder;
  subscription->RemoveItemFromSamplingGroup(IntrusivePtr_t<MonitoredItem_t>());
  EXPECT_EQ((std::vector<std::string>{"Null pointer was unexpected"}), recorder.Lines());
  // Back into groups for the fixture's clean-up to find them there.
  ASSERT_TRUE(subscription->AddItemToSamplingGroup(firstItem).IsGood());
  ASSERT_TRUE(subscription->AddItemToSamplingGroup(secondItem).IsGood());
}

TEST_F(SubscriptionManagementTest, AnItemThatFailsToSampleIsTracedAndTheOthersGoOn)
{
  configuration->SetMaxMonitoredItemQueueSize(10);
  VariableWith(1, Int32Value(0));
  IntrusivePtr_t<IVariableNode_t> other = VariableWith(2, Int32Value(0));
  IntrusivePtr_t<Subscription_t> subscription = Make();
  WantedItem_t wanted;
  wanted.node = 1;
  wanted.queueSize = 10;
  CreateOne(subscription, wanted);
  wanted.node = 2;
  uint32_t healthy = CreateOne(subscription, wanted);
  // The item stays in the subscription but its node is gone, so its next sample fails.
  ASSERT_TRUE(space->RemoveNode(*helpers_test::Id(1)).IsGood());
  SetValue(other, Int32Value(5));

  LevelRecorder_t recorder;
  SamplingTicks(1);
  EXPECT_EQ((std::vector<std::pair<int32_t, std::string>>{{1, "Monitored Item Cycle Failed"}}), recorder.lines);
  // The initial 0 and the new 5 are both queued.
  EXPECT_EQ(2u, Item(subscription, healthy)->QueuedCount());
}

}  // namespace
}  // namespace subscription_test
