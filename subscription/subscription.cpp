/*
 * Sets a subscription up, changes its settings on request and takes it down again. Initialise
 * copies the settings, starts both timers and then the state machine, through which ProcessEvent
 * passes every event. Responses travel as events to the session, so they can be sent only while
 * session_ is set. A failed Initialise, Close and Terminate share ReleaseAll, which drops the
 * items, groups, queues, session and timers and leaves configuration_ in place.
 */
#include "subscription/subscription.h"

#include <cmath>
#include <new>

#include "core/actor_start_guard.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "session/get_monitored_items_event.h"
#include "session/subscription_counts.h"
#include "subscription/sampling_group.h"
#include "subscription/subscription_states.h"
#include "types/method_structures.h"
#include "types/numbers.h"
#include "types/service_fault.h"
#include "types/subscription_messages.h"

namespace travo {

namespace {

// 2^64: the first double past the range of an unsigned 64-bit interval.
constexpr double kIntervalLimit = 18446744073709551616.0;

// The timers count in 32-bit milliseconds; a longer interval runs at the longest one.
uint32_t TimerPeriod(uint64_t interval)
{
  // Caps only the period of the timer: 5,000,000,000 runs as 4,294,967,295, while
  // publishingInterval_ keeps the full value.
  return interval > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(interval);
}

}  // namespace

Subscription_t::Subscription_t()
  : subscriptionId_(0),
    publishingInterval_(0),
    lifetimeCount_(0),
    maxKeepAliveCount_(0),
    maxNotificationsPerPublish_(0),
    priority_(0),
    moreNotifications_(false),
    lifetimeCounter_(0),
    keepAliveCounter_(0),
    messageSent_(false),
    publishingEnabled_(false),
    nextSequenceNumber_(1),
    nextMonitoredItemId_(1)
{
}

Subscription_t::~Subscription_t() {}

Status_t Subscription_t::Initialise(const SubscriptionSettings_t& settings)
{
  ActorStartGuard_t start(this);
  Status_t status = Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(settings.configuration));
  if (status.IsBad()) return status;
  // Set only once the actor base has started; Close takes an unset configuration_ as a sign that
  // this point was never reached.
  configuration_ = settings.configuration;

  session_ = settings.owner;
  subscriptionId_ = settings.subscriptionId;
  pendingPublishRequests_ = settings.publishRequests;
  publishingInterval_ = settings.publishingInterval;
  lifetimeCount_ = settings.lifetimeCount;
  maxKeepAliveCount_ = settings.maxKeepAliveCount;
  maxNotificationsPerPublish_ = settings.maxNotificationsPerPublish;
  publishingEnabled_ = settings.publishingEnabled;
  priority_ = settings.priority;
  // Both counters are filled from the limits copied just above, so these calls have to follow
  // them.
  ResetKeepAliveCounter();
  ResetLifetimeCounter();

  // A half-made subscription must not keep itself alive through its timers and its
  // own binding: every failure from here on stops it again.
  IntrusivePtr_t<ITimerProvider_t> timers = TimerProvider();
  publishingTimer_.reset(new (std::nothrow) SafeRefCount_t<PublishingTimer_t>());
  if (!publishingTimer_.is_set()) status = TRAVO_REPORT("travo::Subscription_t::Initialise", BadOutOfMemory);
  if (status.IsGood()) status = publishingTimer_->Start(timers.get(), true, TimerPeriod(publishingInterval_), this);
  // Each step runs only while the status is still good, so the first failure skips the rest and
  // falls through to the one cleanup at the end.
  if (status.IsGood()) {
    samplingTimer_.reset(new (std::nothrow) SafeRefCount_t<SamplingTimer_t>());
    if (!samplingTimer_.is_set()) status = TRAVO_REPORT("travo::Subscription_t::Initialise", BadOutOfMemory);
  }
  if (status.IsGood()) status = samplingTimer_->Start(timers.get(), true, configuration_->GetTimerResolution(), this);
  if (status.IsGood()) {
    reportQueue_.reset(new (std::nothrow) SafeRefCount_t<SubscriptionRecord_t>());
    if (!reportQueue_.is_set()) status = TRAVO_REPORT("travo::Subscription_t::Initialise", BadOutOfMemory);
  }
  if (status.IsGood()) status = reportQueue_->Initialise();
  if (status.IsGood()) {
    // The pointer goes in first, because Initialise already enters the first state. The machine
    // comes last, when the timers and the report queue its states work with exist.
    machine_.SetSubscription(this);
    status = machine_.Initialise();
  }
  if (status.IsBad()) {
    ReleaseAll();
    Actor_t::Stop();
  }
  return status;
}

Status_t Subscription_t::ProcessEvent(EventQueueItem_t& event)
{
  return machine_.ProcessEvent(event);
}

// May run twice, for instance on entering LifetimeExpired and again from ReleaseAll; the checks
// and resets make the second call do nothing.
void Subscription_t::StopTimers()
{
  if (publishingTimer_.is_set()) publishingTimer_->Stop();
  publishingTimer_.reset();
  if (samplingTimer_.is_set()) samplingTimer_->Stop();
  samplingTimer_.reset();
}

void Subscription_t::ReleaseAll()
{
  // Items go first, while the sampling groups they have to be taken out of are still there.
  DeleteAllMonitoredItems();
  if (reportQueue_.is_set()) reportQueue_->Clear();
  reportQueue_.reset();
  monitoredItems_.DeleteAll();
  samplingGroups_.DeleteAll();
  // From here on nothing can be sent to the session, so a last message to it must be posted before
  // ReleaseAll runs.
  session_.reset();
  pendingPublishRequests_.reset();
  StopTimers();
}

Status_t Subscription_t::Close()
{
  ReleaseAll();
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Subscription_t::Close", BadUnexpectedError);
  Actor_t::Stop();
  return Status_t();
}

void Subscription_t::Terminate()
{
  ReleaseAll();
  Actor_t::Stop();
}

void Subscription_t::DeleteAllMonitoredItems()
{
  while (monitoredItems_.Count() > 0) {
    // This reference keeps the item alive until it has left its group and been closed, whatever
    // the lists let go of meanwhile.
    IntrusivePtr_t<MonitoredItem_t> item = monitoredItems_.GetFirst();
    if (item.is_set()) {
      RemoveItemFromSamplingGroup(item);
      item->Close();
    }
    // Runs for an unset entry too; without it the count would not fall and the loop would not end.
    monitoredItems_.DeleteFirst();
  }
}

IntrusivePtr_t<MonitoredItem_t> Subscription_t::FindMonitoredItem(uint32_t monitoredItemId)
{
  // The search moves the list's own cursor, so it must not be called from inside another walk over
  // monitoredItems_. An unknown id gives an empty pointer.
  monitoredItems_.ResetCurrent();
  for (uint32_t i = 0, count = monitoredItems_.Count(); i < count; ++i) {
    IntrusivePtr_t<MonitoredItem_t> item = monitoredItems_.GetNext();
    if (!item.is_set()) return IntrusivePtr_t<MonitoredItem_t>();
    if (item->MonitoredItemId() == monitoredItemId) return item;
  }
  return IntrusivePtr_t<MonitoredItem_t>();
}

Status_t Subscription_t::EnterLifetimeExpired()
{
  // Items are closed before the timers stop; the status returned is that of asking for a publish
  // request.
  DeleteAllMonitoredItems();
  StopTimers();
  return RequestPublishRequest();
}

// Revises the requested values, applies them and posts the response to the session. A bad status
// means that no response was sent.
Status_t Subscription_t::ModifySubscription(const ModifySubscriptionRequest_t& request)
{
  IntrusivePtr_t<ModifySubscriptionResponse_t> response(new (std::nothrow)
                                                            SafeRefCount_t<ModifySubscriptionResponse_t>());
  if (!response.is_set()) return TRAVO_REPORT("travo::Subscription_t::ModifySubscription", BadOutOfMemory);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Subscription_t::ModifySubscription", BadUnexpectedError);
  response->GetRequestId() = request.GetRequestId();
  response->GetResponseHeader().GetRequestHandle() = request.GetRequestHeader().RequestHandle().Value();
  response->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  // Allocated before a setting is touched, so running out of memory here leaves the subscription
  // as it was.
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Subscription_t::ModifySubscription", BadOutOfMemory);

  uint64_t resolution = configuration_->GetTimerResolution();
  // Guards the remainder and the divisions below against a zero divisor.
  if (resolution == 0) resolution = 1;
  uint64_t minimum = configuration_->GetMinPublishingInterval();
  double requested = request.RequestedPublishingInterval().Value();
  uint64_t interval = minimum;
  // NaN, zero and negative requests take the minimum, and so does a fraction such as 0.5, which
  // the cast turns into 0.
  if (!std::isnan(requested) && requested > 0) {
    // Converting a double beyond the target's range is undefined in C++, so a huge or infinite
    // request is capped before the cast.
    interval = requested >= kIntervalLimit ? UINT64_MAX : static_cast<uint64_t>(requested);
    if (interval == 0) interval = minimum;
  }
  // Rounds up to a whole number of ticks: 250 at a resolution of 100 has 2 full ticks and becomes
  // 300. Near the top of the range, where one more tick could overflow, it rounds down instead.
  if (interval % resolution != 0) {
    uint64_t ticks = interval / resolution;
    interval = ticks < UINT64_MAX / resolution ? (ticks + 1) * resolution : ticks * resolution;
  }
  if (interval < minimum) interval = minimum;
  publishingInterval_ = interval;

  uint32_t oldKeepAlive = maxKeepAliveCount_;
  SubscriptionCounts_t counts = ReviseSubscriptionCounts(
      *configuration_, request.RequestedMaxKeepAliveCount().Value(), request.RequestedLifetimeCount().Value());
  maxKeepAliveCount_ = counts.maxKeepAliveCount;
  lifetimeCount_ = counts.lifetimeCount;

  ResetLifetimeCounter();
  // A counter left from a larger limit could stand above the new one: going from 10 to 5 with 8
  // left, it restarts at 5. When the limit grows or stays, the running count goes on.
  if (oldKeepAlive > maxKeepAliveCount_) ResetKeepAliveCounter();
  maxNotificationsPerPublish_ = request.MaxNotificationsPerPublish().Value();
  priority_ = request.Priority().Value();

  response->RevisedPublishingInterval() = double(publishingInterval_);
  response->RevisedLifetimeCount() = lifetimeCount_;
  response->RevisedMaxKeepAliveCount() = maxKeepAliveCount_;

  if (!publishingTimer_.is_set()) return TRAVO_REPORT("travo::Subscription_t::ModifySubscription", BadUnexpectedError);
  // Passes the new period to the running timer, capped to 32 bits; the response reports the
  // uncapped interval.
  publishingTimer_->ModifyTimer(TimerPeriod(publishingInterval_));
  if (!session_.is_set()) return TRAVO_REPORT("travo::Subscription_t::ModifySubscription", BadUnexpectedError);
  event->GetResponse() = response;
  SendEvent(session_.get(), event);
  return Status_t();
}

Status_t Subscription_t::SetPublishingMode(const SetPublishingModeRequest_t& request)
{
  // Sets the flag and builds no response. Reports already queued stay where they are, and the
  // lifetime starts over because the client has shown that it is there.
  publishingEnabled_ = request.PublishingEnabled().Value();
  ResetLifetimeCounter();
  moreNotifications_ = false;
  return Status_t();
}

Status_t Subscription_t::GetMonitoredItems(GetMonitoredItemsEvent_t& event)
{
  // Checked first, since the completion is the only way the result gets back to the caller.
  if (!event.Completion().is_set()) return TRAVO_REPORT("travo::Subscription_t::GetMonitoredItems", BadInvalidArgument);
  IntrusivePtr_t<CallMethodResult_t> result(new (std::nothrow) SafeRefCount_t<CallMethodResult_t>());
  if (!result.is_set()) return TRAVO_REPORT("travo::Subscription_t::GetMonitoredItems", BadOutOfMemory);
  event.Result() = result;
  Status_t status = result->OutputArguments().Initialise(2);
  if (status.IsBad()) return status;

  IntrusivePtr_t<ArrayUA_t<UInt32_t>> serverHandles(new (std::nothrow) SafeRefCount_t<ArrayUA_t<UInt32_t>>());
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> clientHandles(new (std::nothrow) SafeRefCount_t<ArrayUA_t<UInt32_t>>());
  if (!serverHandles.is_set() || !clientHandles.is_set()) {
    return TRAVO_REPORT("travo::Subscription_t::GetMonitoredItems", BadOutOfMemory);
  }
  // One count sizes both arrays and bounds the walk, so the same index in each refers to the same
  // item. With no items, both arrays are sent empty.
  uint32_t count = monitoredItems_.Count();
  status = serverHandles->Initialise(int32_t(count));
  if (status.IsBad()) return status;
  status = clientHandles->Initialise(int32_t(count));
  if (status.IsBad()) return status;
  monitoredItems_.ResetCurrent();
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<MonitoredItem_t> item = monitoredItems_.GetNext();
    // A gap in the list ends the call with an error, so that no array with unset elements is
    // delivered.
    if (!item.is_set()) return TRAVO_REPORT("travo::Subscription_t::GetMonitoredItems", BadUnexpectedError);
    (*serverHandles)[i].reset(new (std::nothrow) SafeRefCount_t<UInt32_t>());
    (*clientHandles)[i].reset(new (std::nothrow) SafeRefCount_t<UInt32_t>());
    if (!(*serverHandles)[i].is_set() || !(*clientHandles)[i].is_set()) {
      return TRAVO_REPORT("travo::Subscription_t::GetMonitoredItems", BadOutOfMemory);
    }
    *(*serverHandles)[i] = item->MonitoredItemId();
    *(*clientHandles)[i] = item->ClientHandle();
  }
  result->OutputArguments()[0] = serverHandles;
  result->OutputArguments()[1] = clientHandles;
  result->StatusCode() = Good;
  // Reached only with both arrays filled; the earlier failures return their status without calling
  // the completion here.
  return event.Completion()->CallMethodCompleted(result);
}

// Builds a ServiceFault with BadSubscriptionIdInvalid. It copies the request's id and handle, by
// which the answer is matched to its request. Good means the fault was posted to the session.
Status_t Subscription_t::RefuseRequest(const RequestMessage_t& request)
{
  IntrusivePtr_t<ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<ServiceFault_t>());
  if (!fault.is_set()) return TRAVO_REPORT("travo::Subscription_t::RefuseRequest", BadOutOfMemory);
  fault->GetRequestId() = request.GetRequestId();
  fault->GetResponseHeader().GetRequestHandle() = request.GetRequestHeader().RequestHandle().Value();
  fault->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  fault->GetResponseHeader().GetServiceResult() = BadSubscriptionIdInvalid;
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Subscription_t::RefuseRequest", BadOutOfMemory);
  // The session is gone once ReleaseAll has run, and then there is nobody to carry the fault.
  if (!session_.is_set()) return TRAVO_REPORT("travo::Subscription_t::RefuseRequest", BadUnexpectedError);
  event->GetResponse() = fault;
  SendEvent(session_.get(), event);
  return Status_t();
}

}  // namespace travo
