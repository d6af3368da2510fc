#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "session/publish_request_assigned_event.h"
#include "session/publish_request_needed_event.h"
#include "session/publish_response_event.h"
#include "session/subscription_closed_event.h"
#include "subscription/subscription.h"
#include "subscription/subscription_states.h"
#include "types/notification_structures.h"
#include "types/publish_messages.h"

namespace travo {

namespace {

// Only running out of memory survives a send in the publishing decisions: any other
// failure loses that one message and the subscription goes on.
Status_t OnlyOutOfMemory(Status_t status)
{
  return status.IsOutOfMemory() ? status : Status_t();
}

}  // namespace

IntrusivePtr_t<PendingPublishRequest_t> Subscription_t::TakePublishRequest()
{
  if (!pendingPublishRequests_.is_set()) return IntrusivePtr_t<PendingPublishRequest_t>();
  return pendingPublishRequests_->TakeFirst();
}

bool Subscription_t::HasReportsAvailable()
{
  return reportQueue_.is_set() && reportQueue_->HasItems();
}

uint32_t Subscription_t::TakeSequenceNumber()
{
  uint32_t number = nextSequenceNumber_;
  ++nextSequenceNumber_;
  if (nextSequenceNumber_ == 0) nextSequenceNumber_ = 1;
  return number;
}

void Subscription_t::PublishingTickDone()
{
  if (publishingTimer_.is_set()) publishingTimer_->SetArmed(true);
}

void Subscription_t::SamplingTickDone()
{
  if (samplingTimer_.is_set()) samplingTimer_->SetArmed(true);
}

Status_t Subscription_t::NormalDecision()
{
  if (lifetimeCounter_ == 1) return ExpireLifetime();
  if (publishingEnabled_ && HasReportsAvailable()) {
    IntrusivePtr_t<PendingPublishRequest_t> request = TakePublishRequest();
    if (!request.is_set()) {
      DecrementLifetimeCounter();
      return StateMachine_t::ToLate_t(&machine_).Execute();
    }
    DecrementLifetimeCounter();
    ResetLifetimeCounter();
    messageSent_ = true;
    return OnlyOutOfMemory(ReturnNotifications(request));
  }
  if (!messageSent_) {
    IntrusivePtr_t<PendingPublishRequest_t> request = TakePublishRequest();
    if (!request.is_set()) {
      DecrementLifetimeCounter();
      return StateMachine_t::ToLate_t(&machine_).Execute();
    }
    DecrementLifetimeCounter();
    ResetLifetimeCounter();
    messageSent_ = true;
    return OnlyOutOfMemory(SendKeepAlive(*request));
  }
  DecrementLifetimeCounter();
  ResetLifetimeCounter();
  // This tick counts towards the keep-alive as every quiet tick does, so that a
  // keep-alive follows the last message by exactly MaxKeepAliveCount intervals.
  if (keepAliveCounter_ == 1) {
    IntrusivePtr_t<PendingPublishRequest_t> request = TakePublishRequest();
    if (request.is_set()) {
      Status_t status = SendKeepAlive(*request);
      if (status.IsOutOfMemory()) return status;
    }
  } else if (keepAliveCounter_ > 1) {
    --keepAliveCounter_;
  }
  return StateMachine_t::ToKeepAlive_t(&machine_).Execute();
}

Status_t Subscription_t::LateDecision()
{
  if (lifetimeCounter_ == 1) return ExpireLifetime();
  DecrementLifetimeCounter();
  return Status_t();
}

Status_t Subscription_t::KeepAliveDecision()
{
  if (lifetimeCounter_ == 1) return ExpireLifetime();
  if (publishingEnabled_ && HasReportsAvailable()) {
    IntrusivePtr_t<PendingPublishRequest_t> request = TakePublishRequest();
    if (!request.is_set()) return StateMachine_t::ToLate_t(&machine_).Execute();
    DecrementLifetimeCounter();
    ResetLifetimeCounter();
    messageSent_ = true;
    Status_t status = ReturnNotifications(request);
    if (status.IsOutOfMemory()) return status;
    return StateMachine_t::ToNormal_t(&machine_).Execute();
  }
  if (keepAliveCounter_ == 1) {
    IntrusivePtr_t<PendingPublishRequest_t> request = TakePublishRequest();
    if (!request.is_set()) return StateMachine_t::ToLate_t(&machine_).Execute();
    DecrementLifetimeCounter();
    ResetLifetimeCounter();
    messageSent_ = true;
    return OnlyOutOfMemory(SendKeepAlive(*request));
  }
  if (keepAliveCounter_ > 1) {
    DecrementLifetimeCounter();
    --keepAliveCounter_;
  }
  return Status_t();
}

Status_t Subscription_t::PublishRequestInNormal(const IntrusivePtr_t<PendingPublishRequest_t>& request)
{
  if (!publishingEnabled_ || !moreNotifications_) return ReturnPublishRequest(request);
  if (!pendingPublishRequests_.is_set()) {
    return TRAVO_REPORT("travo::Subscription_t::PublishRequestInNormal", BadUnexpectedError);
  }
  if (!request.is_set()) return RequestPublishRequest();
  ResetLifetimeCounter();
  messageSent_ = true;
  return ReturnNotifications(request);
}

Status_t Subscription_t::PublishRequestInLate(const IntrusivePtr_t<PendingPublishRequest_t>& request)
{
  if (!request.is_set()) return RequestPublishRequest();
  ResetLifetimeCounter();
  if (publishingEnabled_ && (HasReportsAvailable() || moreNotifications_)) {
    Status_t status = ReturnNotifications(request);
    if (status.IsOutOfMemory()) return status;
    messageSent_ = true;
    return StateMachine_t::ToNormal_t(&machine_).Execute();
  }
  Status_t status = SendKeepAlive(*request);
  if (status.IsOutOfMemory()) return status;
  messageSent_ = true;
  return StateMachine_t::ToKeepAlive_t(&machine_).Execute();
}

Status_t Subscription_t::PublishRequestInLifetimeExpired(const IntrusivePtr_t<PendingPublishRequest_t>& request)
{
  if (!request.is_set()) return RequestPublishRequest();
  // The session is told only now, so that it still hands this request over and the
  // client learns why the subscription ended; and only after the notice, which the
  // session must pass on before it answers what no subscription is left for.
  Status_t status = SendStatusChange(*request);
  if (status.IsOutOfMemory()) return status;
  status = PostSubscriptionClosed();
  if (status.IsBad()) return status;
  return StateMachine_t::ToClosed_t(&machine_).Execute();
}

Status_t Subscription_t::ReturnPublishRequest(const IntrusivePtr_t<PendingPublishRequest_t>& request)
{
  // Back to the session, which passes it on or answers it: kept here it would be lost
  // to the client should this subscription end first.
  if (!request.is_set()) return Status_t();
  ScopedPtr_t<PublishRequestAssignedEvent_t> event(new (std::nothrow) PublishRequestAssignedEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Subscription_t::ReturnPublishRequest", BadOutOfMemory);
  if (!session_.is_set()) return TRAVO_REPORT("travo::Subscription_t::ReturnPublishRequest", BadUnexpectedError);
  event->PendingRequest() = request;
  SendEvent(session_.get(), event);
  return Status_t();
}

Status_t Subscription_t::RequestPublishRequest()
{
  ScopedPtr_t<PublishRequestNeededEvent_t> event(new (std::nothrow)
                                                     PublishRequestNeededEvent_t(subscriptionId_, priority_));
  if (!event.is_set()) return TRAVO_REPORT("travo::Subscription_t::RequestPublishRequest", BadOutOfMemory);
  if (!session_.is_set()) return TRAVO_REPORT("travo::Subscription_t::RequestPublishRequest", BadUnexpectedError);
  SendEvent(session_.get(), event);
  return Status_t();
}

Status_t Subscription_t::PostSubscriptionClosed()
{
  ScopedPtr_t<SubscriptionClosedEvent_t> event(new (std::nothrow) SubscriptionClosedEvent_t(subscriptionId_));
  if (!event.is_set()) return TRAVO_REPORT("travo::Subscription_t::PostSubscriptionClosed", BadOutOfMemory);
  if (!session_.is_set()) return TRAVO_REPORT("travo::Subscription_t::PostSubscriptionClosed", BadUnexpectedError);
  SendEvent(session_.get(), event);
  return Status_t();
}

Status_t Subscription_t::ReturnNotifications(IntrusivePtr_t<PendingPublishRequest_t> request)
{
  if (!request.is_set()) return TRAVO_REPORT("travo::Subscription_t::ReturnNotifications", BadUnexpectedError);
  // A backlog larger than one message goes out at once in as many messages as there
  // are queued requests; for the rest the session is asked.
  for (;;) {
    Status_t status = SendNotificationMessage(*request);
    if (status.IsBad()) return status;
    if (!moreNotifications_) return Status_t();
    if (!pendingPublishRequests_.is_set()) {
      return TRAVO_REPORT("travo::Subscription_t::ReturnNotifications", BadUnexpectedError);
    }
    request = TakePublishRequest();
    if (!request.is_set()) return RequestPublishRequest();
  }
}

Status_t Subscription_t::StartPublishResponse(PendingPublishRequest_t& request,
                                              IntrusivePtr_t<PublishResponse_t>& response,
                                              ScopedPtr_t<PublishResponseEvent_t>& event)
{
  response.reset(new (std::nothrow) SafeRefCount_t<PublishResponse_t>());
  if (!response.is_set()) return TRAVO_REPORT("travo::Subscription_t::StartPublishResponse", BadOutOfMemory);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Subscription_t::StartPublishResponse", BadUnexpectedError);
  response->GetRequestId() = request.RequestId();
  response->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  response->GetResponseHeader().GetRequestHandle() = request.RequestHandle();
  response->NotificationMessage().PublishTime() = ServerConfiguration_t::Now();
  event.reset(new (std::nothrow) PublishResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Subscription_t::StartPublishResponse", BadOutOfMemory);
  event->Subscription() = IntrusivePtr_t<IActiveObject_t>(this);
  event->Response() = response;
  event->PendingRequest() = IntrusivePtr_t<PendingPublishRequest_t>(&request);

  ArrayUA_t<StatusCode_t>& acknowledgements = request.AcknowledgementResults();
  uint32_t count = acknowledgements.Count();
  Status_t status = response->Results().Initialise(int32_t(count));
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<StatusCode_t> result(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
    if (!result.is_set()) return TRAVO_REPORT("travo::Subscription_t::StartPublishResponse", BadOutOfMemory);
    if (!acknowledgements[i].is_set())
      return TRAVO_REPORT("travo::Subscription_t::StartPublishResponse", BadUnexpectedError);
    *result = *acknowledgements[i];
    response->Results()[i] = result;
  }
  return Status_t();
}

void Subscription_t::PostPublishResponse(ScopedPtr_t<PublishResponseEvent_t>& event)
{
  // Every message sent, whatever it carries, starts the wait for the next keep-alive.
  ResetKeepAliveCounter();
  if (!session_.is_set()) {
    event.reset();
    return;
  }
  SendEvent(session_.get(), event);
}

Status_t Subscription_t::CollectReports(PublishResponse_t& response)
{
  if (!reportQueue_.is_set()) return TRAVO_REPORT("travo::Subscription_t::CollectReports", BadUnexpectedError);
  IntrusiveList_t<Structure_t> collected;
  for (IntrusivePtr_t<MonitoredItem_t> item = reportQueue_->RemoveHead(); item.is_set();
       item = reportQueue_->RemoveHead()) {
    Status_t status = item->CollectNotifications(collected, maxNotificationsPerPublish_);
    if (status.IsBad()) return status;
    if (item->HasNotificationsLocked()) {
      status = reportQueue_->AddToHead(item);
      if (status.IsBad()) return status;
    }
    if (maxNotificationsPerPublish_ > 0 && collected.Count() >= maxNotificationsPerPublish_) {
      moreNotifications_ = reportQueue_->HasItems();
      break;
    }
  }

  uint32_t count = collected.Count();
  uint32_t kept = 0;
  collected.ResetCurrent();
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<Structure_t> entry = collected.GetNext();
    if (!entry.is_set()) return TRAVO_REPORT("travo::Subscription_t::CollectReports", BadUnexpectedError);
    if (RuntimeCast<MonItemNotification_t*>(entry.get()) != nullptr) ++kept;
  }
  if (kept == 0) return Status_t();

  IntrusivePtr_t<DataChangeNotification_t> changes(new (std::nothrow) SafeRefCount_t<DataChangeNotification_t>());
  if (!changes.is_set()) return TRAVO_REPORT("travo::Subscription_t::CollectReports", BadOutOfMemory);
  Status_t status = changes->MonitoredItems().Initialise(int32_t(kept));
  if (status.IsBad()) return status;
  uint32_t index = 0;
  collected.ResetCurrent();
  for (uint32_t i = 0; i < count && index < kept; ++i) {
    IntrusivePtr_t<MonItemNotification_t> notification = RuntimeCast<MonItemNotification_t>(collected.GetNext().get());
    if (notification.is_set()) changes->MonitoredItems()[index++] = notification;
  }
  IntrusivePtr_t<ExtensibleParameter_t> data(new (std::nothrow) SafeRefCount_t<ExtensibleParameter_t>());
  if (!data.is_set()) return TRAVO_REPORT("travo::Subscription_t::CollectReports", BadOutOfMemory);
  data->Payload() = changes;
  ArrayUA_t<ExtensibleParameter_t>& notificationData = response.NotificationMessage().NotificationData();
  status = notificationData.Initialise(1);
  if (status.IsBad()) return status;
  notificationData[0] = data;
  return Status_t();
}

Status_t Subscription_t::SendNotificationMessage(PendingPublishRequest_t& request)
{
  IntrusivePtr_t<PublishResponse_t> response;
  ScopedPtr_t<PublishResponseEvent_t> event;
  Status_t status = StartPublishResponse(request, response, event);
  if (status.IsBad()) return status;
  moreNotifications_ = false;
  if (publishingEnabled_) {
    status = CollectReports(*response);
    if (status.IsBad()) return status;
  }
  // A message whose items had nothing left to give goes out as a keep-alive: a number
  // used without notifications would leave the client asking for a message that never was.
  bool carriesNotifications = response->NotificationMessage().NotificationData().Count() > 0;
  response->NotificationMessage().SequenceNumber() = carriesNotifications ? TakeSequenceNumber() : nextSequenceNumber_;
  response->SubscriptionId() = subscriptionId_;
  response->MoreNotifications() = Boolean_t(moreNotifications_);
  PostPublishResponse(event);
  return Status_t();
}

Status_t Subscription_t::SendKeepAlive(PendingPublishRequest_t& request)
{
  IntrusivePtr_t<PublishResponse_t> response;
  ScopedPtr_t<PublishResponseEvent_t> event;
  Status_t status = StartPublishResponse(request, response, event);
  if (status.IsBad()) return status;
  // A keep-alive carries the number the next message will have.
  response->NotificationMessage().SequenceNumber() = nextSequenceNumber_;
  response->SubscriptionId() = subscriptionId_;
  response->MoreNotifications() = Boolean_t(moreNotifications_);
  PostPublishResponse(event);
  return Status_t();
}

Status_t Subscription_t::SendStatusChange(PendingPublishRequest_t& request)
{
  IntrusivePtr_t<PublishResponse_t> response;
  ScopedPtr_t<PublishResponseEvent_t> event;
  Status_t status = StartPublishResponse(request, response, event);
  if (status.IsBad()) return status;
  IntrusivePtr_t<StatusChangeNotification_t> change(new (std::nothrow) SafeRefCount_t<StatusChangeNotification_t>());
  if (!change.is_set()) return TRAVO_REPORT("travo::Subscription_t::SendStatusChange", BadOutOfMemory);
  change->Status() = BadTimeout;
  IntrusivePtr_t<ExtensibleParameter_t> data(new (std::nothrow) SafeRefCount_t<ExtensibleParameter_t>());
  if (!data.is_set()) return TRAVO_REPORT("travo::Subscription_t::SendStatusChange", BadOutOfMemory);
  data->Payload() = change;
  ArrayUA_t<ExtensibleParameter_t>& notificationData = response->NotificationMessage().NotificationData();
  status = notificationData.Initialise(1);
  if (status.IsBad()) return status;
  notificationData[0] = data;
  response->NotificationMessage().SequenceNumber() = TakeSequenceNumber();
  response->SubscriptionId() = subscriptionId_;
  response->MoreNotifications() = Boolean_t(false);
  PostPublishResponse(event);
  return Status_t();
}

Status_t Subscription_t::ExpireLifetime()
{
  DeleteAllMonitoredItems();
  ScopedPtr_t<SubscriptionClosedEvent_t> closed(new (std::nothrow) SubscriptionClosedEvent_t(subscriptionId_));
  if (!closed.is_set()) return TRAVO_REPORT("travo::Subscription_t::ExpireLifetime", BadOutOfMemory);
  if (!pendingPublishRequests_.is_set())
    return TRAVO_REPORT("travo::Subscription_t::ExpireLifetime", BadUnexpectedError);
  IntrusivePtr_t<PendingPublishRequest_t> request = TakePublishRequest();
  if (!request.is_set()) return StateMachine_t::ToLifetimeExpired_t(&machine_).Execute();
  // The notice first: the closing is the last the session hears of this subscription.
  Status_t status = SendStatusChange(*request);
  if (session_.is_set()) SendEvent(session_.get(), closed);
  if (status.IsOutOfMemory()) return status;
  return StateMachine_t::ToClosed_t(&machine_).Execute();
}

}  // namespace travo
