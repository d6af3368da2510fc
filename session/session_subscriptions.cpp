#include <cstdint>
#include <new>

#include "core/server_configuration.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "session/complete_method_call.h"
#include "session/create_subscription_request_event.h"
#include "session/delete_subscription_event.h"
#include "session/get_monitored_items_event.h"
#include "session/session.h"
#include "session/session_routing.h"
#include "session/set_publishing_mode_request_event.h"
#include "session/subscription_counts.h"
#include "session/subscription_settings.h"
#include "types/subscription_messages.h"

namespace travo {

Status_t Session_t::AnswerCreateSubscription(CreateSubscriptionRequestEvent_t& event)
{
  bool refused = false;
  Status_t status = AcceptRequest(event, "CreateSubscriptionRequest", refused);
  if (status.IsBad() || refused) return status;
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::AnswerCreateSubscription", BadUnexpectedError);
  if (subscriptions_.Count() >= configuration_->GetMaxSubscriptionsPerSession()) {
    return SendResponse(BadTooManySubscriptions, event.ReplyTo().get(), *event.Request());
  }
  return AnswerAcceptedRequest<CreateSubscriptionResponse_t>(event, [this, &event](CreateSubscriptionResponse_t& response) {
    return CreateSubscription(*event.Request(), response);
  });
}

uint64_t Session_t::RevisePublishingInterval(double requested)
{
  uint64_t minimum = configuration_->GetMinPublishingInterval();
  uint64_t value = minimum;
  if (requested > 0) {
    // Past the range of the interval the request is taken as the longest one there is.
    value = requested >= 18446744073709551616.0 ? UINT64_MAX : static_cast<uint64_t>(requested);
    if (value == 0) value = minimum;
  }
  // A resolution of 0 would leave nothing to round to: whole milliseconds it is.
  uint64_t resolution = configuration_->GetTimerResolution();
  if (resolution == 0) resolution = 1;
  if (value % resolution == 0) return value;
  uint64_t steps = value / resolution;
  if (steps < UINT64_MAX / resolution) return (steps + 1) * resolution;
  return steps * resolution;
}

Status_t Session_t::CreateSubscription(const CreateSubscriptionRequest_t& request,
                                       CreateSubscriptionResponse_t& response)
{
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::CreateSubscription", BadUnexpectedError);
  if (subscriptions_.Count() >= configuration_->GetMaxSubscriptionsPerSession()) {
    return TRAVO_REPORT("travo::Session_t::CreateSubscription", BadTooManySubscriptions);
  }
  if (!subscriptionFactory_.is_set()) return TRAVO_REPORT("travo::Session_t::CreateSubscription", BadNotSupported);
  IntrusivePtr_t<SubscriptionEntry_t> entry(new (std::nothrow) SafeRefCount_t<SubscriptionEntry_t>());
  if (!entry.is_set()) return TRAVO_REPORT("travo::Session_t::CreateSubscription", BadOutOfMemory);
  entry->priority = request.Priority().Value();
  entry->subscriptionId = configuration_->NextSubscriptionId();

  SubscriptionSettings_t settings;
  settings.publishingInterval = RevisePublishingInterval(request.RequestedPublishingInterval().Value());
  SubscriptionCounts_t counts = ReviseSubscriptionCounts(
      *configuration_, request.RequestedMaxKeepAliveCount().Value(), request.RequestedLifetimeCount().Value());

  response.SubscriptionId() = entry->subscriptionId;
  response.RevisedPublishingInterval() = double(settings.publishingInterval);
  response.RevisedLifetimeCount() = counts.lifetimeCount;
  response.RevisedMaxKeepAliveCount() = counts.maxKeepAliveCount;

  settings.owner = IntrusivePtr_t<IActiveObject_t>(this);
  settings.configuration = configuration_;
  settings.sessionId = sessionId_;
  settings.publishRequests = publishRequests_;
  settings.subscriptionId = entry->subscriptionId;
  settings.lifetimeCount = counts.lifetimeCount;
  settings.maxKeepAliveCount = counts.maxKeepAliveCount;
  settings.maxNotificationsPerPublish = request.MaxNotificationsPerPublish().Value();
  settings.publishingEnabled = request.PublishingEnabled().Value();
  settings.priority = entry->priority;
  Status_t status = subscriptionFactory_->CreateSubscription(settings, entry->subscription);
  if (status.IsBad()) return status;
  if (!entry->subscription.is_set()) return TRAVO_REPORT("travo::Session_t::CreateSubscription", BadUnexpectedError);
  status = subscriptions_.AddToTail(entry);
  // A subscription the session cannot keep must not run on unowned.
  if (status.IsBad()) entry->subscription->Terminate();
  return status;
}

Status_t Session_t::DeleteSubscriptions(const DeleteSubscriptionsRequest_t& request,
                                        DeleteSubscriptionsResponse_t& response)
{
  uint32_t count = request.SubscriptionIds().Count();
  Status_t status = response.Results().Initialise(int32_t(count));
  if (status.IsBad()) return status;
  if (count == 0) return TRAVO_REPORT("travo::Session_t::DeleteSubscriptions", BadNothingToDo);
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<StatusCode_t> result(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
    if (!result.is_set()) return TRAVO_REPORT("travo::Session_t::DeleteSubscriptions", BadOutOfMemory);
    response.Results()[i] = result;
    const IntrusivePtr_t<UInt32_t>& id = request.SubscriptionIds()[i];
    if (!id.is_set()) return TRAVO_REPORT("travo::Session_t::DeleteSubscriptions", BadUnexpectedError);
    IntrusivePtr_t<IActiveObject_t> subscription = FindSubscription(id->Value());
    if (!subscription.is_set()) {
      *result = BadSubscriptionIdInvalid;
      continue;
    }
    ScopedPtr_t<DeleteSubscriptionEvent_t> event(new (std::nothrow) DeleteSubscriptionEvent_t());
    if (!event.is_set()) return TRAVO_REPORT("travo::Session_t::DeleteSubscriptions", BadOutOfMemory);
    SendEvent(subscription.get(), event);
    RemoveSubscription(id->Value());
    RemoveRetainedResponses(id->Value());
  }
  // With no subscription left nobody will ever answer the queued PublishRequests.
  if (subscriptions_.Count() == 0) return FlushPublishRequests();
  return Status_t();
}

Status_t Session_t::SetPublishingMode(IntrusivePtr_t<SetPublishingModeRequest_t> request,
                                      SetPublishingModeResponse_t& response)
{
  if (!request.is_set()) return TRAVO_REPORT("travo::Session_t::SetPublishingMode", BadUnexpectedError);
  uint32_t count = request->SubscriptionIds().Count();
  Status_t status = response.Results().Initialise(int32_t(count));
  if (status.IsBad()) return status;
  if (count == 0) return TRAVO_REPORT("travo::Session_t::SetPublishingMode", BadNothingToDo);
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<StatusCode_t> result(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
    if (!result.is_set()) return TRAVO_REPORT("travo::Session_t::SetPublishingMode", BadOutOfMemory);
    response.Results()[i] = result;
    const IntrusivePtr_t<UInt32_t>& id = request->SubscriptionIds()[i];
    if (!id.is_set()) return TRAVO_REPORT("travo::Session_t::SetPublishingMode", BadUnexpectedError);
    IntrusivePtr_t<IActiveObject_t> subscription = FindSubscription(id->Value());
    if (!subscription.is_set()) {
      *result = BadSubscriptionIdInvalid;
      continue;
    }
    ScopedPtr_t<SetPublishingModeRequestEvent_t> event(new (std::nothrow) SetPublishingModeRequestEvent_t());
    if (!event.is_set()) return TRAVO_REPORT("travo::Session_t::SetPublishingMode", BadOutOfMemory);
    event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(this);
    event->Request() = request;
    SendEvent(subscription.get(), event);
  }
  return Status_t();
}

IntrusivePtr_t<Session_t::SubscriptionEntry_t> Session_t::FindSubscriptionEntry(uint32_t subscriptionId)
{
  subscriptions_.ResetCurrent();
  for (IntrusivePtr_t<SubscriptionEntry_t> entry = subscriptions_.GetNext(); entry.is_set();
       entry = subscriptions_.GetNext()) {
    if (entry->subscriptionId == subscriptionId) return entry;
  }
  return IntrusivePtr_t<SubscriptionEntry_t>();
}

IntrusivePtr_t<IActiveObject_t> Session_t::FindSubscription(uint32_t subscriptionId)
{
  IntrusivePtr_t<SubscriptionEntry_t> entry = FindSubscriptionEntry(subscriptionId);
  if (!entry.is_set()) return IntrusivePtr_t<IActiveObject_t>();
  return entry->subscription;
}

namespace {

void RemoveFirstEntry(IntrusiveList_t<Session_t::SubscriptionEntry_t>& entries, uint32_t subscriptionId)
{
  entries.ResetCurrent();
  for (IntrusivePtr_t<Session_t::SubscriptionEntry_t> entry = entries.GetNext(); entry.is_set();
       entry = entries.GetNext()) {
    if (entry->subscriptionId == subscriptionId) {
      entries.DeleteCurrent();
      return;
    }
  }
}

}  // namespace

void Session_t::RemoveSubscription(uint32_t subscriptionId)
{
  RemoveFirstEntry(subscriptions_, subscriptionId);
  RemoveFirstEntry(waitingSubscriptions_, subscriptionId);
}

Status_t Session_t::HandleSubscriptionClosed(uint32_t subscriptionId)
{
  RemoveSubscription(subscriptionId);
  if (subscriptions_.Count() == 0) return FlushPublishRequests();
  // This is the subscription's last word: what the session handed it and it has not
  // answered was lost with it, and goes to the others.
  IntrusiveList_t<PendingPublishRequest_t> lost;
  openPublishRequests_.ResetCurrent();
  for (IntrusivePtr_t<PendingPublishRequest_t> pending = openPublishRequests_.GetNext(); pending.is_set();
       pending = openPublishRequests_.GetNext()) {
    if (pending->AssignedTo() != subscriptionId) continue;
    Status_t status = lost.AddToTail(pending);
    if (status.IsBad()) return status;
  }
  Status_t first;
  for (IntrusivePtr_t<PendingPublishRequest_t> pending = lost.GetFirst(); pending.is_set(); pending = lost.GetFirst()) {
    lost.DeleteFirst();
    Status_t status = HandOutPublishRequest(pending);
    if (status.IsBad() && first.IsGood()) first = status;
  }
  return first;
}

Status_t Session_t::HandleGetMonitoredItems(GetMonitoredItemsEvent_t& event)
{
  if (!event.Completion().is_set()) {
    return TRAVO_REPORT("travo::Session_t::HandleGetMonitoredItems", BadUnexpectedError);
  }
  // Only the calling session's own subscriptions are searched; a call that names none
  // of them is still completed, so that the caller does not wait for ever.
  IntrusivePtr_t<IActiveObject_t> subscription;
  if (event.SubscriptionId() != 0 && event.SessionId().is_set()) subscription = FindSubscription(event.SubscriptionId());
  if (!subscription.is_set()) {
    return CompleteMethodCall(event, BadSubscriptionIdInvalid, "travo::Session_t::HandleGetMonitoredItems");
  }
  ScopedPtr_t<GetMonitoredItemsEvent_t> forwarded(new (std::nothrow) GetMonitoredItemsEvent_t());
  if (!forwarded.is_set()) return TRAVO_REPORT("travo::Session_t::HandleGetMonitoredItems", BadOutOfMemory);
  forwarded->CopyFrom(event);
  SendEvent(subscription.get(), forwarded);
  return Status_t();
}

}  // namespace travo
