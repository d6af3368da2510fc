/*
 * Sets a session up, answers requests with faults, checks who is asking, and takes the session
 * down again. Events go through the state machine, whose transitions lead back to the Enter
 * methods here, so closing is asked for with Close and carried out in EnterClosed. Closing first
 * does what can fail and be repeated, then tells the others, and stops the actor last. The channel
 * reference and the count flag are shared by all these paths: a missing channel means there is
 * nobody to answer, and the flag keeps the configuration's session count from being lowered twice.
 */
#include "session/session.h"

#include <new>

#include "core/actor_start_guard.h"
#include "core/server_configuration.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "session/delete_subscription_event.h"
#include "session/session_closed_event.h"
#include "session/session_states.h"
#include "types/date_time.h"
#include "types/node_id_guid.h"
#include "types/request_message.h"
#include "types/service_fault.h"

namespace travo {

// The timer flag stays false until CreateSession starts the timer; from then on that method only
// restarts it. The channel id of 0 is a placeholder until CreateSession stores the real one.
Session_t::Session_t()
  : secureChannelId_(0), revisedSessionTimeout_(0), timerStarted_(false), counted_(false)
{
}

Session_t::~Session_t() {}

Status_t Session_t::Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration,
                               IntrusivePtr_t<IActiveObject_t> channel, IntrusivePtr_t<const NodeId_t> sessionId,
                               IntrusivePtr_t<const NodeId_t> authenticationToken)
{
  // Stands ahead of every return, because event processing has to start on the failure paths as
  // well.
  ActorStartGuard_t start(this);
  Status_t status = Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration));
  if (status.IsBad()) return status;
  configuration_ = configuration;
  configuration_->IncrementSessionCount();
  // Marks that this session owes the configuration one decrement. AbandonInitialise and
  // EnterClosed each pay it only while the flag is set, and then clear it.
  counted_ = true;

  timer_ = new (std::nothrow) SafeRefCount_t<TimeoutTimer_t>();
  if (!timer_.is_set()) {
    AbandonInitialise();
    return TRAVO_REPORT("travo::Session_t::Initialise", BadOutOfMemory);
  }
  channel_ = channel;
  sessionId_ = sessionId;
  authenticationToken_ = authenticationToken;

  const NodeIdGuid_t* guid = RuntimeCast<const NodeIdGuid_t*>(sessionId_.get());
  // Only an id holding a GUID is accepted, since the text used in the traces is made from that
  // GUID.
  if (guid == nullptr || !authenticationToken_.is_set()) {
    AbandonInitialise();
    return TRAVO_REPORT("travo::Session_t::Initialise", BadInvalidArgument);
  }
  status = guid->Identifier().ToString(sessionIdText_);
  if (status.IsBad()) {
    AbandonInitialise();
    return status;
  }

  publishRequests_ = new (std::nothrow) SafeRefCount_t<PublishRequestQueue_t>();
  if (!publishRequests_.is_set()) {
    AbandonInitialise();
    return TRAVO_REPORT("travo::Session_t::Initialise", BadOutOfMemory);
  }
  status = publishRequests_->Initialise();
  if (status.IsBad()) {
    AbandonInitialise();
    return status;
  }

  // The machine needs its session before Initialise, which already enters the first state.
  machine_.SetSession(this);
  status = machine_.Initialise();
  if (status.IsBad()) {
    AbandonInitialise();
    return status;
  }

  continuationPoints_ = new (std::nothrow) SafeRefCount_t<ContinuationPointStore_t>();
  if (!continuationPoints_.is_set()) {
    AbandonInitialise();
    return TRAVO_REPORT("travo::Session_t::Initialise", BadOutOfMemory);
  }
  status = continuationPoints_->Initialise(configuration_->GetMaxBrowseContinuationPoints());
  if (status.IsBad()) AbandonInitialise();
  return status;
}

void Session_t::AbandonInitialise()
{
  // The director drops a session it could not initialise; the bound actor's self
  // reference would keep it alive for good, and its count raised.
  if (counted_ && configuration_.is_set()) configuration_->DecrementSessionCount();
  // Cleared so that Discard after a failed Initialise does not lower the count a second time.
  counted_ = false;
  channel_.reset();
  Stop();
}

Status_t Session_t::ProcessEvent(EventQueueItem_t& event) { return machine_.ProcessEvent(event); }

// Does not go through the closed state, so neither the director nor the channel gets a notice.
// Ending the subscriptions directly allocates nothing and returns good, which is why its result is
// not looked at.
void Session_t::Terminate()
{
  EndSubscriptions(false);
  FlushPublishRequests();
  StopTimer();
  channel_.reset();
  Stop();
}

// The pointer belongs to the session's own text buffer, so it must not be kept beyond the session.
// Without a text the result is an empty string, never null, as the traces print it with %s.
const char* Session_t::SessionIdText() const
{
  if (!sessionIdText_.is_set() || sessionIdText_->Value() == nullptr) return "";
  return reinterpret_cast<const char*>(sessionIdText_->Value());
}

Status_t Session_t::SendResponse(Status_t status, const RequestMessage_t& request)
{
  if (!channel_.is_set()) return TRAVO_REPORT("travo::Session_t::SendResponse", BadUnexpectedError);
  return SendResponse(status, channel_.get(), request);
}

// Reduces the request to its id and handle, the two values a fault needs to find its way back.
Status_t Session_t::SendResponse(Status_t status, IActiveObject_t* channel, const RequestMessage_t& request)
{
  return SendResponse(status, channel, request.GetRequestId(), request.GetRequestHeader().RequestHandle().Value());
}

Status_t Session_t::SendResponse(Status_t status, IActiveObject_t* channel, uint32_t requestId,
                                 uint32_t requestHandle)
{
  IntrusivePtr_t<ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<ServiceFault_t>());
  if (!fault.is_set()) return TRAVO_REPORT("travo::Session_t::SendResponse", BadOutOfMemory);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::SendResponse", BadUnexpectedError);
  if (channel == nullptr) return TRAVO_REPORT("travo::Session_t::SendResponse", BadUnexpectedError);
  // The request id ties the fault to the request on the channel; the handle below is the client's
  // own number, returned to it in the header.
  fault->GetRequestId() = requestId;
  fault->GetSessionId() = sessionId_;
  ResponseHeader_t& header = fault->GetResponseHeader();
  header.GetTimestamp() = ServerConfiguration_t::Now();
  header.GetRequestHandle() = requestHandle;
  header.GetServiceResult() = status;
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::Session_t::SendResponse", BadOutOfMemory);
  event->GetResponse() = fault;
  SendEvent(channel, event);
  return Status_t();
}

// ActivateSession puts a new locale list in place instead of changing the old one, so a request
// stamped earlier keeps the locales that were valid then.
void Session_t::StampRequest(RequestMessage_t& request)
{
  request.GetSessionId() = sessionId_;
  request.GetLocaleIds() = localeIds_;
  request.GetUserPermissions() = IntrusivePtr_t<IRefCount_t>(userPermissions_);
}

Status_t Session_t::CheckAuthenticationToken(const IntrusivePtr_t<NodeId_t>& token)
{
  // A token missing on either side counts as a mismatch, and the order of the tests keeps a null
  // pointer from being dereferenced.
  if (!token.is_set() || !authenticationToken_.is_set() || !(*token == *authenticationToken_)) {
    return TRAVO_REPORT("travo::Session_t::CheckAuthenticationToken", BadSessionIdInvalid);
  }
  return Status_t();
}

Status_t Session_t::CheckSecureChannel(const RequestMessage_t& request)
{
  if (request.GetSecureChannelId() != secureChannelId_) {
    return TRAVO_REPORT("travo::Session_t::CheckSecureChannel", BadSecureChannelIdInvalid);
  }
  return Status_t();
}

Status_t Session_t::EnterCreated()
{
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::EnterCreated", BadUnexpectedError);
  configuration_->NotifySessionCreated(sessionId_);
  Trace(0, "Session (ID %s) created", SessionIdText());
  return Status_t();
}

// ActivateSession takes this transition only for the first activation; a client that comes back on
// another channel causes no second notice.
Status_t Session_t::EnterActive()
{
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::EnterActive", BadUnexpectedError);
  configuration_->NotifySessionActivated(sessionId_);
  Trace(0, "Session (ID %s) activated", SessionIdText());
  return Status_t();
}

Status_t Session_t::EnterClosed()
{
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::EnterClosed", BadUnexpectedError);

  // What the closing must send is made before anything is undone, and each subscription
  // leaves the list as it is told: a closing that runs out of memory changes nothing it
  // cannot finish when the time-out tries again.
  ScopedPtr_t<SessionClosedEvent_t> toDirector(new (std::nothrow) SessionClosedEvent_t());
  if (!toDirector.is_set()) return TRAVO_REPORT("travo::Session_t::EnterClosed", BadOutOfMemory);
  ScopedPtr_t<SessionClosedEvent_t> toChannel;
  if (channel_.is_set()) {
    toChannel.reset(new (std::nothrow) SessionClosedEvent_t());
    if (!toChannel.is_set()) return TRAVO_REPORT("travo::Session_t::EnterClosed", BadOutOfMemory);
  }
  // The last step that may end the closing early. From here on it runs to the end, and a failed
  // flush is only reported through the result.
  Status_t status = EndSubscriptions(true);
  if (status.IsBad()) return status;

  configuration_->NotifySessionClosed(sessionId_);
  Trace(0, "Session (ID %s) closed", SessionIdText());
  // The queued PublishRequests are answered while the channel is still known.
  Status_t result = FlushPublishRequests();
  StopTimer();

  // The director and the channel each forget the session.
  for (SessionClosedEvent_t* event : {toDirector.get(), toChannel.get()}) {
    if (event == nullptr) continue;
    // The notice holds a reference to the session, which keeps it alive until the receiver has
    // dealt with the event.
    event->Session() = IntrusivePtr_t<IActiveObject_t>(this);
    event->AuthenticationToken() = authenticationToken_;
    event->SessionId() = sessionId_;
  }
  IntrusivePtr_t<IActiveObject_t> director = configuration_->GetSessionDirector();
  SendEvent(director.get(), toDirector);
  if (toChannel.is_set()) SendEvent(channel_.get(), toChannel);
  channel_.reset();

  if (counted_) configuration_->DecrementSessionCount();
  counted_ = false;
  Stop();
  return result;
}

// With a session created on channel 5 and reactivated on channel 8, the closing of 5 changes
// nothing, while the closing of 8 drops the channel. The session stays open and its time-out keeps
// running, so the client has that long to activate it elsewhere.
Status_t Session_t::HandleChannelClosed(uint32_t channelId)
{
  // A channel the session has moved away from still has its record of the session and
  // tells it when it closes; that must not cut the session off its current channel.
  if (channelId == secureChannelId_) channel_.reset();
  return Status_t();
}

Status_t Session_t::HandleChannelClosedBeforeActivation()
{
  // Nothing can activate the session any more: its answers have nowhere to go, and
  // another channel is refused a first activation.
  channel_.reset();
  return Close();
}

// The channel is kept here, unlike when it has closed itself, so EnterClosed tells it to forget
// the session.
Status_t Session_t::HandleDisplaced()
{
  Trace(0, "Session (ID %s) gives way to a new session", SessionIdText());
  return Close();
}

Status_t Session_t::Close()
{
  Status_t status = StateMachine_t::ToClosed_t(&machine_).Execute();
  // A closing that failed (out of memory) is tried again one period later; the timer
  // posts nothing more until it is armed again.
  if (status.IsBad() && machine_.CurrentStateId() != kClosed && timer_.is_set()) {
    timer_->SetArmed(true);
    timer_->Restart();
  }
  return status;
}

Status_t Session_t::EndSubscriptions(bool byEvent)
{
  while (subscriptions_.Count() > 0) {
    IntrusivePtr_t<SubscriptionEntry_t> entry = subscriptions_.GetFirst();
    if (entry.is_set() && entry->subscription.is_set()) {
      if (byEvent) {
        ScopedPtr_t<DeleteSubscriptionEvent_t> event(new (std::nothrow) DeleteSubscriptionEvent_t());
        // Returns before the entry is removed. If the second of three subscriptions gets no event,
        // the first is already off the list and the next attempt starts with the second.
        if (!event.is_set()) return TRAVO_REPORT("travo::Session_t::EndSubscriptions", BadOutOfMemory);
        SendEvent(entry->subscription.get(), event);
      } else {
        // Called directly because at shutdown the pool has stopped and would not deliver an event.
        entry->subscription->Terminate();
      }
      entry->subscription.reset();
    }
    subscriptions_.DeleteFirst();
  }
  waitingSubscriptions_.DeleteAll();
  return Status_t();
}

// Can be called again once the timer is gone. Clearing the pointer also tells Close that no retry
// can be scheduled.
void Session_t::StopTimer()
{
  if (!timer_.is_set()) return;
  timer_->Stop();
  timer_.reset();
}

}  // namespace travo
