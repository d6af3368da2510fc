/*
 * Supplies the surroundings in which the tests run a real subscription by hand: a manual pool and
 * manual timers, a session that only records, and builders for items, values and requests. Make
 * starts a subscription from Settings and notes where its timers sit, so that PublishTick and
 * SamplingTicks can fire them and run the resulting work. Events the subscription posts to its
 * owner reach SessionRecorder_t, which sorts them into the lists the tests read. SetUp has to wire
 * the configuration before anything is made, and TearDown ends whatever was made before checking
 * that no monitored item is still counted.
 */
#include "tests/subscription/support/subscription_fixture.h"

#include "core/actor_event_handler.h"
#include "services/response_event.h"
#include "session/create_monitored_items_request_event.h"
#include "session/publish_request_needed_event.h"
#include "session/publish_response_event.h"
#include "session/subscription_closed_event.h"
#include "types/data_change_filter.h"
#include "types/engineering_unit_structures.h"
#include "types/extensible_parameter.h"
#include "types/node_id_numeric.h"
#include "types/notification_structures.h"
#include "types/numbers.h"

namespace subscription_test {

namespace {

// Sorts the events the subscription posts by kind.
class Sorter_t : public ActorEventHandler_t {
public:
  explicit Sorter_t(SessionRecorder_t& recorder) : recorder_(recorder) {}
  Status_t OnPublishResponseReady(PublishResponseEvent_t& event) override
  {
    recorder_.publishResponses.push_back(event.Response());
    return Good;
  }
  Status_t OnPublishRequestNeeded(PublishRequestNeededEvent_t& event) override
  {
    // Entry i of needed and entry i of neededPriorities belong to the same event, so the two lists
    // must grow and be cleared together.
    recorder_.needed.push_back(event.SubscriptionId());
    recorder_.neededPriorities.push_back(event.Priority());
    return Good;
  }
  Status_t OnSubscriptionNotice(SubscriptionClosedEvent_t& event) override
  {
    recorder_.closed.push_back(event.SubscriptionId());
    return Good;
  }
  Status_t OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event) override
  {
    // The same event type that Assign sends to a subscription; arriving here it means that the
    // subscription gave the request back unused.
    recorder_.returned.push_back(event.PendingRequest());
    return Good;
  }
  Status_t OnSendResponse(ResponseEvent_t& event) override
  {
    recorder_.responses.push_back(event.GetResponse());
    return Good;
  }

private:
  // Borrowed only for one Dispatch: Post keeps the sorter on its stack, so it cannot outlive the
  // recorder.
  SessionRecorder_t& recorder_;
};

}  // namespace

void SessionRecorder_t::Post(ScopedPtr_t<ActorEvent_t>& event)
{
  // Held through Dispatch, so the handlers may fill the lists but must not lock again. Clear and
  // the tests use the lists without it, so they should wait until no work is running.
  std::lock_guard<std::mutex> guard(mutex_);
  ScopedPtr_t<ActorEvent_t> taken;
  // Takes the event from the caller, whose pointer is left empty; the event is destroyed when Post
  // returns.
  taken.swap(event);
  if (!taken.is_set()) return;
  Sorter_t sorter(*this);
  // An event that no handler records leaves this total unchanged and is counted in others.
  // neededPriorities is left out because it grows along with needed.
  size_t before = publishResponses.size() + needed.size() + closed.size() + returned.size() + responses.size();
  taken->Dispatch(sorter);
  if (publishResponses.size() + needed.size() + closed.size() + returned.size() + responses.size() == before) {
    ++others;
  }
}

void SessionRecorder_t::Clear()
{
  publishResponses.clear();
  needed.clear();
  neededPriorities.clear();
  closed.clear();
  returned.clear();
  responses.clear();
  others = 0;
}

// Has three outcomes: a refusal returned without any callback, a completion made inside this very
// call, or a completion stored until the test calls Complete.
Status_t LaterReader_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t timeoutHint,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  // A refused read leaves no timeout hint and no stored completion behind.
  if (refuse != Good) return Status_t(refuse);
  {
    std::lock_guard<std::mutex> guard(mutex);
    timeoutHints.push_back(timeoutHint);
    if (!completeAtOnce.is_set()) {
      completions.push_back(completion);
      return Good;
    }
  }
  // Runs after the lock is released, because a completion that starts another read on this reader
  // would otherwise block on the same mutex.
  completion->ReadValueAttributeCompleted(completeAtOnce);
  return Good;
}

// Answers the oldest waiting read first and returns false when none is waiting, so a test can tell
// whether a read was started at all.
bool LaterReader_t::Complete(const IntrusivePtr_t<DataValue_t>& value)
{
  IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> completion;
  {
    std::lock_guard<std::mutex> guard(mutex);
    if (completions.empty()) return false;
    // Copied before the erase, which destroys the stored pointer.
    completion = completions.front();
    completions.erase(completions.begin());
  }
  // Outside the reader's lock, as a source delivers: the item takes its own.
  completion->ReadValueAttributeCompleted(value);
  return true;
}

IntrusivePtr_t<DataValue_t> Int32Value(int32_t value, uint32_t status)
{
  IntrusivePtr_t<DataValue_t> result(new SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<Int32_t> number(new SafeRefCount_t<Int32_t>());
  *number = value;
  result->Value() = number;
  // Attached even when the status is 0, so a value made here has an explicit status; DoubleValue
  // leaves it unset.
  result->StatusCode().reset(new SafeRefCount_t<StatusCode_t>());
  *result->StatusCode() = status;
  return result;
}

IntrusivePtr_t<DataValue_t> DoubleValue(double value)
{
  IntrusivePtr_t<DataValue_t> result(new SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<Double_t> number(new SafeRefCount_t<Double_t>());
  *number = value;
  result->Value() = number;
  return result;
}

IntrusivePtr_t<MonItemCreateRequest_t> CreateItem(const WantedItem_t& wanted)
{
  IntrusivePtr_t<MonItemCreateRequest_t> item(new SafeRefCount_t<MonItemCreateRequest_t>());
  // The field holds the base type, so the object is created as a numeric id and cast back below to
  // reach Initialise.
  item->ItemToMonitor().NodeId() = IntrusivePtr_t<NodeId_t>(new SafeRefCount_t<NodeIdNumeric_t>());
  static_cast<NodeIdNumeric_t&>(*item->ItemToMonitor().NodeId()).Initialise(1, wanted.node);
  item->ItemToMonitor().AttributeId() = wanted.attribute;
  // Null means that the request carries no index range.
  if (wanted.indexRange != nullptr) {
    EXPECT_TRUE(item->ItemToMonitor().IndexRange().CopyFrom(wanted.indexRange).IsGood());
  }
  item->MonitoringMode() = MonitoringMode_t(wanted.mode);
  MonParameters_t& parameters = item->RequestedParameters();
  parameters.ClientHandle() = wanted.clientHandle;
  parameters.SamplingInterval() = wanted.samplingInterval;
  parameters.QueueSize() = wanted.queueSize;
  parameters.DiscardOldest() = Boolean_t(wanted.discardOldest);
  // Without this flag the payload stays unset, and the trigger and deadband settings in wanted
  // have no effect.
  if (wanted.filter) {
    IntrusivePtr_t<DataChangeFilter_t> filter(new SafeRefCount_t<DataChangeFilter_t>());
    filter->Trigger() = wanted.trigger;
    filter->DeadbandType() = wanted.deadbandType;
    filter->DeadbandValue() = wanted.deadbandValue;
    parameters.Filter().Payload() = filter;
  }
  return item;
}

std::vector<Notified_t> NotificationsOf(const PublishResponse_t& response)
{
  std::vector<Notified_t> seen;
  const ArrayUA_t<ExtensibleParameter_t>& data = response.NotificationMessage().NotificationData();
  // A keep-alive has no entry, so it yields an empty list, as does a status change further down. A
  // test that needs to tell them apart uses NotificationKind.
  if (data.Count() != 1 || !data[0].is_set()) return seen;
  IntrusivePtr_t<const Structure_t> payload = data[0]->Payload();
  const DataChangeNotification_t* changes = RuntimeCast<const DataChangeNotification_t*>(payload.get());
  if (changes == nullptr) return seen;
  for (uint32_t i = 0; i < changes->MonitoredItems().Count(); ++i) {
    const IntrusivePtr_t<MonItemNotification_t>& notification = changes->MonitoredItems()[i];
    // Starts with markers for what is missing: -1.0 when there is no Int32 or Double value,
    // 0xFFFFFFFF when there is no status. A status of 0 therefore really was in the message.
    Notified_t entry{notification->ClientHandle().Value(), -1.0, 0xFFFFFFFFu};
    IntrusivePtr_t<const DataValue_t> value = notification->Value();
    if (value.is_set() && value->Value().is_set()) {
      // A cast to the wrong type gives null, so at most one of the two applies. An Int32 fits a
      // double exactly, which lets tests compare with 11.0.
      const Int32_t* integer = RuntimeCast<const Int32_t*>(value->Value().get());
      const Double_t* real = RuntimeCast<const Double_t*>(value->Value().get());
      if (integer != nullptr) entry.value = integer->Value();
      if (real != nullptr) entry.value = real->Value();
    }
    if (value.is_set() && value->StatusCode().is_set()) entry.status = value->StatusCode()->Value().Value();
    seen.push_back(entry);
  }
  return seen;
}

uint32_t NotificationKind(const PublishResponse_t& response)
{
  const ArrayUA_t<ExtensibleParameter_t>& data = response.NotificationMessage().NotificationData();
  // No payload counts as kind 0, which the tests read as a keep-alive. Only the first entry is
  // looked at.
  if (data.Count() == 0 || !data[0].is_set()) return 0;
  uint16_t namespaceIndex = 0;
  return data[0]->TypeId(namespaceIndex);
}

void SubscriptionTest_t::SetUp()
{
  // Comes first, since space is passed to the configuration below without being created here.
  helpers_test::SpaceTest_t::SetUp();
  pool = travo_test::MakeCounted<travo_test::ManualPool_t>();
  timers = travo_test::MakeCounted<travo_test::ManualTimerProvider_t>();
  configuration = travo_test::MakeCounted<ServerConfiguration_t>();
  // A failed ASSERT leaves SetUp at once, and the test body is then not run on a half-built
  // fixture.
  ASSERT_TRUE(configuration->Initialise().IsGood());
  configuration->SetThreadPool(pool);
  configuration->SetTimerProvider(timers);
  configuration->SetAddressSpace(space);
  session = travo_test::MakeCounted<SessionRecorder_t>();
  // One queue serves every subscription of a test, so a request left by one can be taken by
  // another.
  queue = travo_test::MakeCounted<Subscription_t::PublishRequestQueue_t>();
  ASSERT_TRUE(queue->Initialise().IsGood());
  standaloneReports = travo_test::MakeCounted<SubscriptionRecord_t>();
  ASSERT_TRUE(standaloneReports->Initialise().IsGood());
}

void SubscriptionTest_t::TearDown()
{
  // Includes subscriptions that a test has terminated or that have closed themselves, so Terminate
  // has to tolerate being called again.
  for (IntrusivePtr_t<Subscription_t>& subscription : made) subscription->Terminate();
  for (IntrusivePtr_t<DataChangeMonitoredItem_t>& item : standalone) {
    if (!item->IsClosed()) item->Close();
  }
  standaloneReports->Clear();
  pool->Terminate();
  // Every item that was made has been closed or given up again.
  EXPECT_EQ(0u, configuration->GetMonitoredItemCount());
  // Comes after the count check, which still needs the configuration intact.
  configuration->ReleaseAllReferences();
}

// The baseline that tests copy and alter. Expectations repeat its numbers, such as id 7, priority
// 3 and lifetime 30, so a change here has to be carried into the tests.
SubscriptionSettings_t SubscriptionTest_t::Settings()
{
  SubscriptionSettings_t settings;
  settings.owner = session;
  settings.configuration = configuration;
  settings.publishRequests = queue;
  settings.subscriptionId = 7;
  settings.publishingInterval = 100;
  settings.lifetimeCount = 30;
  settings.maxKeepAliveCount = 10;
  // Zero stands for no limit: a whole backlog then fits in one message.
  settings.maxNotificationsPerPublish = 0;
  settings.publishingEnabled = true;
  settings.priority = 3;
  return settings;
}

IntrusivePtr_t<Subscription_t> SubscriptionTest_t::Make(const SubscriptionSettings_t& settings)
{
  IntrusivePtr_t<Subscription_t> subscription(new SafeRefCount_t<Subscription_t>());
  // Read before Initialise adds its timers, so it is the index of the first one: 0 for the first
  // subscription when no timer exists yet.
  size_t first = timers->timers.size();
  Status_t status = subscription->Initialise(settings);
  EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
  // made and timerIndex are filled together, so the same n selects a subscription and its timers.
  made.push_back(subscription);
  timerIndex.push_back(first);
  RunAll();
  return subscription;
}

IntrusivePtr_t<IVariableNode_t> SubscriptionTest_t::VariableWith(uint32_t id, const IntrusivePtr_t<DataValue_t>& value,
                                                                 uint32_t dataType)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(id);
  EXPECT_TRUE(variable->DataType(helpers_test::Id(dataType, 0)).IsGood());
  SetValue(variable, value);
  return variable;
}

void SubscriptionTest_t::SetValue(const IntrusivePtr_t<IVariableNode_t>& variable,
                                  const IntrusivePtr_t<DataValue_t>& value)
{
  EXPECT_TRUE(variable->Value(IntrusivePtr_t<const DataValue_t>(value)).IsGood());
}

void SubscriptionTest_t::AddEURange(const IntrusivePtr_t<IVariableNode_t>& variable, double low, double high)
{
  Status_t status;
  IntrusivePtr_t<const NodeId_t> id = variable->NodeId();
  uint32_t number = static_cast<const NodeIdNumeric_t&>(*id).Identifier().Value();
  // Variable 1 gets property 100001, which stays clear of the small ids tests use; a variable
  // numbered above 100000 could collide.
  IntrusivePtr_t<IVariableNode_t> property = Variable(100000 + number, "EURange");
  IntrusivePtr_t<Range_t> range(new SafeRefCount_t<Range_t>());
  range->Low() = low;
  range->High() = high;
  // The range is a structure, so it is wrapped in an extensible parameter before it becomes the
  // property's value.
  IntrusivePtr_t<ExtensibleParameter_t> extension(new SafeRefCount_t<ExtensibleParameter_t>());
  extension->Payload() = range;
  IntrusivePtr_t<DataValue_t> value(new SafeRefCount_t<DataValue_t>());
  value->Value() = extension;
  SetValue(property, value);
  Link(variable, 46, property);
}

travo_test::ManualTimerProvider_t::Timer_t& SubscriptionTest_t::PublishingTimer(size_t n)
{
  return *timers->timers[timerIndex[n]];
}

travo_test::ManualTimerProvider_t::Timer_t& SubscriptionTest_t::SamplingTimer(size_t n)
{
  // Relies on Initialise adding the publishing timer first and the sampling timer right after it.
  // If that order changed, tests would fire the wrong one.
  return *timers->timers[timerIndex[n] + 1];
}

void SubscriptionTest_t::PublishTick(size_t n)
{
  // Firing only queues an event; the subscription acts on it when the pool runs.
  timers->Fire(PublishingTimer(n));
  RunAll();
}

void SubscriptionTest_t::SamplingTicks(int ticks, size_t n)
{
  for (int i = 0; i < ticks; ++i) {
    timers->Fire(SamplingTimer(n));
    // Run inside the loop, since a sampling tick that arrives while another waits is dropped and
    // two fires in a row would count as one.
    RunAll();
  }
}

IntrusivePtr_t<PendingPublishRequest_t> SubscriptionTest_t::QueueRequest(uint32_t requestId,
                                                                         std::vector<uint32_t> acknowledgements)
{
  IntrusivePtr_t<PendingPublishRequest_t> request(new SafeRefCount_t<PendingPublishRequest_t>());
  request->RequestId() = requestId;
  // Kept different from the id so that a response mixing up the two is noticed: 40 goes with 1040.
  request->RequestHandle() = requestId + 1000;
  // Done for an empty list as well, giving an array of zero results.
  EXPECT_TRUE(request->AcknowledgementResults().Initialise(int32_t(acknowledgements.size())).IsGood());
  for (size_t i = 0; i < acknowledgements.size(); ++i) {
    request->AcknowledgementResults()[uint32_t(i)].reset(new SafeRefCount_t<StatusCode_t>());
    *request->AcknowledgementResults()[uint32_t(i)] = acknowledgements[i];
  }
  EXPECT_TRUE(queue->AddToTail(request).IsGood());
  return request;
}

// Plays the session's part by sending the request as an event, past the queue. The request may be
// unset, which stands for having none to give.
void SubscriptionTest_t::Assign(const IntrusivePtr_t<Subscription_t>& subscription,
                                const IntrusivePtr_t<PendingPublishRequest_t>& request)
{
  ScopedPtr_t<PublishRequestAssignedEvent_t> event(new PublishRequestAssignedEvent_t());
  event->PendingRequest() = request;
  Send(subscription, event);
}

CreateMonitoredItemsResponse_t* SubscriptionTest_t::CreateItems(const IntrusivePtr_t<Subscription_t>& subscription,
                                                                const std::vector<WantedItem_t>& wantedItems,
                                                                int32_t timestamps)
{
  IntrusivePtr_t<CreateMonitoredItemsRequest_t> request = Stamped<CreateMonitoredItemsRequest_t>();
  request->TimestampsToReturn() = TimestampsToReturn_t(timestamps);
  EXPECT_TRUE(request->ItemsToCreate().Initialise(int32_t(wantedItems.size())).IsGood());
  for (size_t i = 0; i < wantedItems.size(); ++i) request->ItemsToCreate()[uint32_t(i)] = CreateItem(wantedItems[i]);
  ScopedPtr_t<CreateMonitoredItemsRequestEvent_t> event(new CreateMonitoredItemsRequestEvent_t());
  event->Request() = request;
  size_t before = session->responses.size();
  Send(subscription, event);
  // Anything but exactly one new response gives null, so an older response is not mistaken for the
  // answer.
  if (session->responses.size() != before + 1) return nullptr;
  return session->Last<CreateMonitoredItemsResponse_t>();
}

uint32_t SubscriptionTest_t::CreateOne(const IntrusivePtr_t<Subscription_t>& subscription, const WantedItem_t& wanted,
                                       int32_t timestamps)
{
  CreateMonitoredItemsResponse_t* response = CreateItems(subscription, {wanted}, timestamps);
  EXPECT_NE(nullptr, response);
  // Zero means that there was no single result to read. A bad status only marks the test as
  // failed, and the id is still returned.
  if (response == nullptr || response->Results().Count() != 1) return 0;
  EXPECT_EQ(Good, response->Results()[0]->StatusCode().Value().Value());
  return response->Results()[0]->MonitoredItemId().Value();
}

IntrusivePtr_t<DataChangeMonitoredItem_t> SubscriptionTest_t::Item(const IntrusivePtr_t<Subscription_t>& subscription,
                                                                   uint32_t id)
{
  IntrusivePtr_t<MonitoredItem_t> item = subscription->FindMonitoredItem(id);
  // The cast is unchecked, so the id must belong to a data change item. A null pointer stays null,
  // so the result should be tested where the id may be gone.
  return IntrusivePtr_t<DataChangeMonitoredItem_t>(static_cast<DataChangeMonitoredItem_t*>(item.get()));
}

// Makes an item outside any subscription, with standaloneReports taking its reports, so that it
// can be tested by itself.
IntrusivePtr_t<DataChangeMonitoredItem_t> SubscriptionTest_t::StandaloneItem(const WantedItem_t& wanted,
                                                                             MonItemCreateResult_t& result,
                                                                             int32_t timestamps,
                                                                             uint64_t publishingInterval)
{
  IntrusivePtr_t<DataChangeMonitoredItem_t> item(new SafeRefCount_t<DataChangeMonitoredItem_t>());
  IntrusivePtr_t<MonItemCreateRequest_t> request = CreateItem(wanted);
  IntrusivePtr_t<ArrayUA_t<String_t>> locales(new SafeRefCount_t<ArrayUA_t<String_t>>());
  Status_t status =
      item->Initialise(7, 3, standaloneReports, IntrusivePtr_t<IRefCount_t>(&user), locales,
                       TimestampsToReturn_t(timestamps), *request, publishingInterval, configuration, false, result);
  // A refused item still gives a good status here; the refusal is found in result, which decides
  // below what happens to the item.
  EXPECT_TRUE(status.IsGood());
  if (result.StatusCode().ToStatus().IsBad()) {
    // A refused item is given up at once and kept out of standalone, so TearDown does not try to
    // close it.
    item->Abandon();
  } else {
    standalone.push_back(item);
  }
  return item;
}

}  // namespace subscription_test
