/*
 * Matches the Publish requests of a client with the subscriptions that have something to send, and
 * keeps sent messages for Republish. A request stays in openPublishRequests_ until it is answered;
 * while no subscription has it, it also sits in publishRequests_. A subscription that finds no
 * request sits in waitingSubscriptions_ until one arrives. HandOutPublishRequest and
 * HandlePublishRequestNeeded bring the two sides together, and the subscription later gives the
 * request back through HandlePublishResponse or HandlePublishRequestReturned. Messages with
 * notifications stay in retainedResponses_ until they are acknowledged, pushed out by newer ones
 * or removed with their subscription.
 */
#include <cstdint>
#include <new>

#include "core/server_configuration.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "session/publish_request_assigned_event.h"
#include "session/publish_request_event.h"
#include "session/republish_request_event.h"
#include "session/session.h"
#include "session/session_routing.h"
#include "types/notification_structures.h"
#include "types/publish_messages.h"

namespace travo {

namespace {

// These are data type ids of namespace 0, compared with what TypeId gives, not with the encoding
// id of the body.
constexpr uint32_t kDataChangeNotificationTypeId = 809;
constexpr uint32_t kStatusChangeNotificationTypeId = 818;
constexpr uint32_t kEventNotificationListTypeId = 914;

bool IsNotificationKnown(const IntrusivePtr_t<ExtensibleParameter_t>& data)
{
  if (!data.is_set() || !data->Payload().is_set()) return false;
  uint16_t namespaceIndex = 0;
  uint32_t typeId = data->Payload()->TypeId(namespaceIndex);
  // The ids are unique only within their namespace: 809 in namespace 2 would be a different type.
  if (namespaceIndex != 0) return false;
  return typeId == kDataChangeNotificationTypeId || typeId == kStatusChangeNotificationTypeId ||
         typeId == kEventNotificationListTypeId;
}

// Sequence numbers are counted per subscription, so two subscriptions may both have sent a message
// 5; only the pair of both numbers names one message.
bool HoldsMessage(PublishResponse_t& response, uint32_t subscriptionId, uint32_t sequenceNumber)
{
  return response.SubscriptionId().Value() == subscriptionId &&
         response.NotificationMessage().SequenceNumber().Value() == sequenceNumber;
}

// Looks for the very same object, not for an equal request id. The walk moves the list's own
// cursor, so it must not be called from inside another walk of the same list.
bool Holds(IntrusiveList_t<PendingPublishRequest_t>& requests, const PendingPublishRequest_t* request)
{
  requests.ResetCurrent();
  for (IntrusivePtr_t<PendingPublishRequest_t> open = requests.GetNext(); open.is_set(); open = requests.GetNext()) {
    if (open.get() == request) return true;
  }
  return false;
}

// Hands a request to the subscription of the entry, noting to whom it went.
Status_t Assign(Session_t& session, Session_t::SubscriptionEntry_t& entry,
                const IntrusivePtr_t<PendingPublishRequest_t>& pending, const char* functionName)
{
  if (!entry.subscription.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  ScopedPtr_t<PublishRequestAssignedEvent_t> assigned(new (std::nothrow) PublishRequestAssignedEvent_t());
  if (!assigned.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  // Noted only when nothing can fail any more, so a failed call leaves the request unassigned, and
  // before the event is sent, because from then on the subscription shares the object.
  pending->AssignedTo() = entry.subscriptionId;
  assigned->PendingRequest() = pending;
  session.SendEvent(entry.subscription.get(), assigned);
  return Status_t();
}

}  // namespace

Status_t Session_t::AnswerPublish(PublishRequestEvent_t& event)
{
  bool refused = false;
  Status_t status = AcceptRequest(event, "PublishRequest", refused);
  if (status.IsBad() || refused) return status;
  status = Publish(event);
  // Good: a subscription answers later. Out of memory: no answer at all.
  if (status.IsGood() || status.IsOutOfMemory()) return status;
  // The fault is the only answer to this request: when Publish fails, the request is not, or no
  // longer, in openPublishRequests_, so FlushPublishRequests will not answer it again.
  return SendResponse(status, event.ReplyTo().get(), *event.Request());
}

Status_t Session_t::Publish(PublishRequestEvent_t& event)
{
  if (!event.Request().is_set()) return TRAVO_REPORT("travo::Session_t::Publish", BadUnexpectedError);
  const PublishRequest_t& request = *event.Request();
  if (subscriptions_.Count() == 0) return TRAVO_REPORT("travo::Session_t::Publish", BadNoSubscription);
  if (!publishRequests_.is_set() || !configuration_.is_set()) {
    return TRAVO_REPORT("travo::Session_t::Publish", BadUnexpectedError);
  }

  IntrusivePtr_t<PendingPublishRequest_t> pending(new (std::nothrow) SafeRefCount_t<PendingPublishRequest_t>());
  if (!pending.is_set()) return TRAVO_REPORT("travo::Session_t::Publish", BadOutOfMemory);
  pending->RequestId() = request.GetRequestId();
  pending->RequestHandle() = request.GetRequestHeader().RequestHandle().Value();
  // Acknowledgements take effect before the request is handed out, and stay in effect even if
  // handing it out fails. Their results travel in the pending request to whichever subscription
  // answers it.
  Status_t status = ProcessAcknowledgements(request, pending->AcknowledgementResults());
  if (status.IsBad()) return status;

  // Listed as open before it is handed out, because HandlePublishResponse drops the answer to a
  // request it does not find in this list.
  status = openPublishRequests_.AddToTail(pending);
  if (status.IsBad()) return status;
  status = HandOutPublishRequest(pending);
  // The caller answers a request that could not be handed out.
  if (status.IsBad()) openPublishRequests_.Remove(pending.get());
  return status;
}

Status_t Session_t::MakeRoomForPublishRequest()
{
  // A client may keep only so many requests waiting: the oldest ones give way, so the
  // queue never grows past its bound whatever the client sends.
  uint32_t maximum = configuration_->GetMaxPublishRequestsPerSession();
  // Leaves room for the one request the caller adds next: with a maximum of 10 and 10 queued, one
  // is refused and the new one makes 10 again. A maximum of 0 empties the queue and ends the loop,
  // so the new request is still queued alone.
  while (publishRequests_->Count() > 0 && publishRequests_->Count() >= maximum) {
    IntrusivePtr_t<PendingPublishRequest_t> oldest = publishRequests_->TakeFirst();
    if (!oldest.is_set()) break;
    Status_t status = RefusePublishRequest(oldest, Status_t(BadTooManyPublishRequests));
    if (status.IsBad()) return status;
    // The request has left both lists by now; the local pointer keeps it alive for its id.
    Trace(0, "Session (ID %s) sent PublishResponse (OpcUa_BadTooManyPublishRequests) (StackRequest ID: %lu)",
          SessionIdText(), static_cast<unsigned long>(oldest->RequestId()));
  }
  return Status_t();
}

Status_t Session_t::HandOutPublishRequest(const IntrusivePtr_t<PendingPublishRequest_t>& pending)
{
  // A waiting subscription is served at once, and the request then never enters the queue. Only
  // when none waits is the request queued, where HandlePublishRequestNeeded will find it.
  IntrusivePtr_t<SubscriptionEntry_t> waiting = TakeWaitingSubscription();
  if (waiting.is_set()) return Assign(*this, *waiting, pending, "travo::Session_t::HandOutPublishRequest");
  if (!publishRequests_.is_set() || !configuration_.is_set()) {
    return TRAVO_REPORT("travo::Session_t::HandOutPublishRequest", BadUnexpectedError);
  }
  Status_t status = MakeRoomForPublishRequest();
  if (status.IsBad()) return status;
  // Subscription id 0 marks a request that no subscription has.
  pending->AssignedTo() = 0;
  return publishRequests_->AddToTail(pending);
}

Status_t Session_t::RefusePublishRequest(const IntrusivePtr_t<PendingPublishRequest_t>& pending, Status_t status)
{
  Status_t sent = SendResponse(status, channel_.get(), pending->RequestId(), pending->RequestHandle());
  // Removed only once the answer is on its way: a request whose refusal could not be sent still
  // counts as unanswered.
  if (sent.IsGood()) openPublishRequests_.Remove(pending.get());
  return sent;
}

// Fills one result per acknowledgement, at the same index. An unknown subscription or sequence
// number spoils only its own result and the rest are still processed, whereas a missing entry or a
// failed allocation fails the whole request.
Status_t Session_t::ProcessAcknowledgements(const PublishRequest_t& request, ArrayUA_t<StatusCode_t>& results)
{
  const ArrayUA_t<SubscriptionAcknowledgment_t>& acknowledgements = request.SubscriptionAcknowledgements();
  uint32_t count = acknowledgements.Count();
  Status_t status = results.Initialise(int32_t(count));
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < count; ++i) {
    const IntrusivePtr_t<SubscriptionAcknowledgment_t>& acknowledgement = acknowledgements[i];
    if (!acknowledgement.is_set()) return TRAVO_REPORT("travo::Session_t::ProcessAcknowledgements", BadUnexpectedError);
    IntrusivePtr_t<StatusCode_t> result(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
    if (!result.is_set()) return TRAVO_REPORT("travo::Session_t::ProcessAcknowledgements", BadOutOfMemory);
    results[i] = result;
    uint32_t subscriptionId = acknowledgement->SubscriptionId().Value();
    // A successful lookup also removes the message, so a duplicate fails: if message 3 of
    // subscription 7 is acknowledged twice, the first finds it and the second gets
    // BadSequenceNumberUnknown.
    if (!FindSubscription(subscriptionId).is_set()) {
      *result = BadSubscriptionIdInvalid;
    } else if (!FindRetainedResponse(subscriptionId, acknowledgement->SequenceNumber().Value(), true).is_set()) {
      *result = BadSequenceNumberUnknown;
    }
  }
  return Status_t();
}

// Takes out the waiting subscription with the highest priority, and among equals the one that
// stands first in the list. The first pass finds the priority, the second the entry: with 5, 9 and
// 9 waiting, the second entry goes first, then the third, then the first.
IntrusivePtr_t<Session_t::SubscriptionEntry_t> Session_t::TakeWaitingSubscription()
{
  uint32_t highest = 0;
  bool found = false;
  waitingSubscriptions_.ResetCurrent();
  for (IntrusivePtr_t<SubscriptionEntry_t> entry = waitingSubscriptions_.GetNext(); entry.is_set();
       entry = waitingSubscriptions_.GetNext()) {
    if (!found || entry->priority > highest) highest = entry->priority;
    found = true;
  }
  if (!found) return IntrusivePtr_t<SubscriptionEntry_t>();
  waitingSubscriptions_.ResetCurrent();
  for (IntrusivePtr_t<SubscriptionEntry_t> entry = waitingSubscriptions_.GetNext(); entry.is_set();
       entry = waitingSubscriptions_.GetNext()) {
    if (entry->priority == highest) {
      waitingSubscriptions_.DeleteCurrent();
      return entry;
    }
  }
  return IntrusivePtr_t<SubscriptionEntry_t>();
}

Status_t Session_t::MarkSubscriptionWaiting(uint32_t subscriptionId, uint8_t priority)
{
  IntrusivePtr_t<SubscriptionEntry_t> entry = FindSubscriptionEntry(subscriptionId);
  if (!entry.is_set()) return TRAVO_REPORT("travo::Session_t::MarkSubscriptionWaiting", BadSubscriptionIdInvalid);
  // The entry is shared with the waiting list, so a subscription that asks again keeps its place
  // but counts with its new priority from now on.
  entry->priority = priority;
  waitingSubscriptions_.ResetCurrent();
  for (IntrusivePtr_t<SubscriptionEntry_t> waiting = waitingSubscriptions_.GetNext(); waiting.is_set();
       waiting = waitingSubscriptions_.GetNext()) {
    // A subscription is listed at most once, however often it asks, so one request satisfies all
    // its pending calls.
    if (waiting.get() == entry.get()) return Status_t();
  }
  return waitingSubscriptions_.AddToTail(entry);
}

Status_t Session_t::HandlePublishRequestNeeded(uint32_t subscriptionId, uint8_t priority)
{
  Status_t status = MarkSubscriptionWaiting(subscriptionId, priority);
  if (status.IsOutOfMemory()) return status;
  // A subscription the session no longer knows asked too late: nothing to hand out.
  if (status.IsBad()) return Status_t();
  if (!publishRequests_.is_set()) return Status_t();
  // The request is taken before the subscription: with an empty queue the subscription must stay
  // in the waiting list, where HandOutPublishRequest finds it when the next request comes.
  IntrusivePtr_t<PendingPublishRequest_t> pending = publishRequests_->TakeFirst();
  if (!pending.is_set()) return Status_t();
  // Chosen by priority again, so the request may go to another subscription than the one that
  // asked just now; that one then goes on waiting.
  IntrusivePtr_t<SubscriptionEntry_t> waiting = TakeWaitingSubscription();
  if (!waiting.is_set()) return TRAVO_REPORT("travo::Session_t::HandlePublishRequestNeeded", BadUnexpectedError);
  return Assign(*this, *waiting, pending, "travo::Session_t::HandlePublishRequestNeeded");
}

Status_t Session_t::HandlePublishRequestReturned(const IntrusivePtr_t<PendingPublishRequest_t>& pending)
{
  // One answered meanwhile (the session's last subscription went) needs nothing more.
  if (!pending.is_set() || !Holds(openPublishRequests_, pending.get())) return Status_t();
  pending->AssignedTo() = 0;
  if (subscriptions_.Count() == 0) return RefusePublishRequest(pending, Status_t(BadNoSubscription));
  // Treated like a new request: it goes to a waiting subscription or to the tail of the queue, not
  // back to the place it once had.
  return HandOutPublishRequest(pending);
}

Status_t Session_t::HandlePublishResponse(const IntrusivePtr_t<PendingPublishRequest_t>& pending,
                                          IntrusivePtr_t<PublishResponse_t> response)
{
  if (!response.is_set()) return TRAVO_REPORT("travo::Session_t::HandlePublishResponse", BadUnexpectedError);
  // The session answered this request itself when its last subscription went; a
  // second answer would reach a client that no longer waits for one.
  if (!pending.is_set() || !openPublishRequests_.Remove(pending.get()).is_set()) return Status_t();
  ArrayUA_t<ExtensibleParameter_t>& notifications = response->NotificationMessage().NotificationData();
  uint32_t count = notifications.Count();
  // Checked before the response is kept: a message the client could not read is
  // neither sent nor offered for Republish, and its request gets a fault instead.
  for (uint32_t i = count; i > 0; --i) {
    if (!IsNotificationKnown(notifications[i - 1])) {
      Status_t status = TRAVO_REPORT("travo::Session_t::HandlePublishResponse", BadUnexpectedError);
      // The request was taken off the open list above, so no other path would answer it; the fault
      // has to be sent from here.
      SendResponse(status, channel_.get(), pending->RequestId(), pending->RequestHandle());
      return status;
    }
  }
  // A response without notifications is a keep-alive: there is nothing to repeat, so it is not
  // kept and its available sequence numbers are left as they came.
  if (count > 0) {
    // Kept before the numbers are collected, so the list includes the message itself: if
    // subscription 7 already has 3 and 4 retained and now sends 5, the client reads 3, 4 and 5, or
    // only 4 and 5 if keeping 5 pushed out 3. Messages of other subscriptions are skipped.
    Status_t status = RetainResponse(response);
    if (status.IsBad()) return status;
    uint32_t subscriptionId = response->SubscriptionId().Value();
    uint32_t available = 0;
    retainedResponses_.ResetCurrent();
    for (IntrusivePtr_t<PublishResponse_t> kept = retainedResponses_.GetNext(); kept.is_set();
         kept = retainedResponses_.GetNext()) {
      if (kept->SubscriptionId().Value() == subscriptionId) ++available;
    }
    ArrayUA_t<UInt32_t>& numbers = response->AvailableSequenceNumbers();
    // The array needs its size before it is filled, hence one walk to count and a second to fill
    // it.
    status = numbers.Initialise(int32_t(available));
    if (status.IsBad()) return status;
    uint32_t index = 0;
    retainedResponses_.ResetCurrent();
    for (IntrusivePtr_t<PublishResponse_t> kept = retainedResponses_.GetNext(); kept.is_set() && index < available;
         kept = retainedResponses_.GetNext()) {
      if (kept->SubscriptionId().Value() != subscriptionId) continue;
      IntrusivePtr_t<UInt32_t> number(new (std::nothrow) SafeRefCount_t<UInt32_t>());
      if (!number.is_set()) return TRAVO_REPORT("travo::Session_t::HandlePublishResponse", BadOutOfMemory);
      *number = kept->NotificationMessage().SequenceNumber().Value();
      numbers[index++] = number;
    }
  }
  // The retained list and the event hold this same object, so everything written to it is written
  // before it is sent.
  response->GetSessionId() = sessionId_;
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Session_t::HandlePublishResponse", BadOutOfMemory);
  event->GetResponse() = response;
  if (!channel_.is_set()) return TRAVO_REPORT("travo::Session_t::HandlePublishResponse", BadUnexpectedError);
  SendEvent(channel_.get(), event);
  return Status_t();
}

// The bound covers all subscriptions of the session together, so a busy one can push out the
// messages of a quiet one. With a maximum of 3 and 3 kept, the oldest goes and the new one makes 3
// again.
Status_t Session_t::RetainResponse(IntrusivePtr_t<PublishResponse_t> response)
{
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::RetainResponse", BadUnexpectedError);
  uint32_t maximum = configuration_->GetMaxQueuedPublishResponses();
  // With a maximum of 0 nothing is kept: a later acknowledgement gets BadSequenceNumberUnknown and
  // a Republish gets BadMessageNotAvailable.
  if (maximum == 0) return Status_t();
  while (retainedResponses_.Count() >= maximum) retainedResponses_.DeleteFirst();
  return retainedResponses_.AddToTail(response);
}

// An acknowledgement passes true for take, which ends the message's stay in the list; Republish
// passes false and leaves it there. The returned pointer holds the message in both cases.
IntrusivePtr_t<PublishResponse_t> Session_t::FindRetainedResponse(uint32_t subscriptionId, uint32_t sequenceNumber,
                                                                  bool take)
{
  retainedResponses_.ResetCurrent();
  for (IntrusivePtr_t<PublishResponse_t> kept = retainedResponses_.GetNext(); kept.is_set();
       kept = retainedResponses_.GetNext()) {
    if (HoldsMessage(*kept, subscriptionId, sequenceNumber)) {
      if (take) retainedResponses_.DeleteCurrent();
      return kept;
    }
  }
  return IntrusivePtr_t<PublishResponse_t>();
}

void Session_t::RemoveRetainedResponses(uint32_t subscriptionId)
{
  retainedResponses_.ResetCurrent();
  for (IntrusivePtr_t<PublishResponse_t> kept = retainedResponses_.GetNext(); kept.is_set();
       kept = retainedResponses_.GetNext()) {
    // The walk goes on after a deletion, as a subscription may have several messages here; it
    // relies on GetNext giving the entry after the deleted one.
    if (kept->SubscriptionId().Value() == subscriptionId) retainedResponses_.DeleteCurrent();
  }
}

Status_t Session_t::Republish(IntrusivePtr_t<RepublishRequest_t> request, RepublishResponse_t& response)
{
  if (!request.is_set()) return TRAVO_REPORT("travo::Session_t::Republish", BadUnexpectedError);
  uint32_t subscriptionId = request->SubscriptionId().Value();
  IntrusivePtr_t<IActiveObject_t> subscription = FindSubscription(subscriptionId);
  if (!subscription.is_set()) return TRAVO_REPORT("travo::Session_t::Republish", BadSubscriptionIdInvalid);
  // The subscription hears of every Republish: the client is alive.
  ScopedPtr_t<RepublishRequestEvent_t> event(new (std::nothrow) RepublishRequestEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Session_t::Republish", BadOutOfMemory);
  event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(this);
  event->Request() = request;
  // Sent before the message is looked up, so that a Republish for a number no longer kept still
  // counts as a sign of life.
  SendEvent(subscription.get(), event);
  // The message stays until the client acknowledges it: a Republish whose answer is lost
  // again can be repeated.
  IntrusivePtr_t<PublishResponse_t> kept =
      FindRetainedResponse(subscriptionId, request->RetransmitSequenceNumber().Value(), false);
  if (!kept.is_set()) return TRAVO_REPORT("travo::Session_t::Republish", BadMessageNotAvailable);
  response.PublishResponse() = kept;
  return Status_t();
}

// Ends all publishing once there is no subscription left. Requests already assigned to a
// subscription are answered here too, and a response that still arrives for one is dropped by
// HandlePublishResponse.
Status_t Session_t::FlushPublishRequests()
{
  retainedResponses_.DeleteAll();
  if (!publishRequests_.is_set()) return TRAVO_REPORT("travo::Session_t::FlushPublishRequests", BadUnexpectedError);
  // The queued ones are open ones too, answered below in the order they came.
  while (publishRequests_->TakeFirst().is_set()) {
  }
  // Takes the first request again and again, which ends because RefusePublishRequest removes each
  // one it has answered. A failed send leaves the request in place, so the return below is what
  // keeps the loop from repeating it forever.
  for (IntrusivePtr_t<PendingPublishRequest_t> pending = openPublishRequests_.GetFirst(); pending.is_set();
       pending = openPublishRequests_.GetFirst()) {
    Status_t status = RefusePublishRequest(pending, Status_t(BadNoSubscription));
    if (status.IsBad()) return status;
  }
  return Status_t();
}

// Passes a subscription's finished answer on to the client: it is stamped with the session id and
// sent to the session's present channel. None of the publish lists are touched.
Status_t Session_t::HandleSubscriptionResponse(IntrusivePtr_t<ResponseMessage_t> response)
{
  if (!response.is_set()) return TRAVO_REPORT("travo::Session_t::HandleSubscriptionResponse", BadUnexpectedError);
  response->GetSessionId() = sessionId_;
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Session_t::HandleSubscriptionResponse", BadOutOfMemory);
  event->GetResponse() = response;
  if (!channel_.is_set()) return TRAVO_REPORT("travo::Session_t::HandleSubscriptionResponse", BadUnexpectedError);
  SendEvent(channel_.get(), event);
  return Status_t();
}

}  // namespace travo
