#ifndef TRAVO_SESSION_SESSION_ROUTING_H
#define TRAVO_SESSION_SESSION_ROUTING_H

// The request paths of a session, written once for every request class. Included by
// the sources that define the session's state handlers.

#include <new>

#include "core/server_configuration.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "services/browse_event.h"
#include "services/browse_next_event.h"
#include "services/response_event.h"
#include "session/session.h"
#include "session/session_states.h"
#include "types/date_time.h"
#include "types/request_message.h"

namespace travo {

namespace session_routing {

// A browse carries the session's continuation points to the view service; nothing
// else does.
template <typename D>
inline void AttachContinuationPoints(D&, const IntrusivePtr_t<ContinuationPointStore_t>&)
{
}
inline void AttachContinuationPoints(BrowseEvent_t& event, const IntrusivePtr_t<ContinuationPointStore_t>& store)
{
  event.ContinuationPointStore() = store;
}
inline void AttachContinuationPoints(BrowseNextEvent_t& event, const IntrusivePtr_t<ContinuationPointStore_t>& store)
{
  event.ContinuationPointStore() = store;
}

}  // namespace session_routing

template <typename E>
Status_t Session_t::AcceptRequest(E& event, const char* requestName, bool& refused)
{
  refused = false;
  if (!event.Request().is_set() || !event.ReplyTo().is_set()) {
    return TRAVO_REPORT("travo::Session_t::AcceptRequest", BadUnexpectedError);
  }
  RequestMessage_t& request = *event.Request();
  Trace(0, "Session (ID %s) received %s (StackRequest ID: %lu)", SessionIdText(), requestName,
        static_cast<unsigned long>(request.GetRequestId()));
  // A request from a channel the session is not bound to touches nothing, not even the
  // time-out: only the client that owns the session keeps it alive.
  Status_t status = CheckSecureChannel(request);
  if (status.IsGood()) {
    if (!timer_.is_set()) return TRAVO_REPORT("travo::Session_t::AcceptRequest", BadUnexpectedError);
    timer_->Restart();
    StampRequest(request);
    status = CheckAuthenticationToken(request.GetRequestHeader().AuthenticationToken());
  }
  if (status.IsGood()) return status;
  refused = true;
  return SendResponse(status, event.ReplyTo().get(), request);
}

template <typename E, typename D>
Status_t Session_t::ForwardToDirector(E& event, const char* requestName,
                                      IActiveObject_t* (ServerConfiguration_t::*director)() const)
{
  bool refused = false;
  Status_t status = AcceptRequest(event, requestName, refused);
  if (status.IsBad() || refused) return status;
  ScopedPtr_t<D> forwarded(new (std::nothrow) D());
  if (!forwarded.is_set()) return TRAVO_REPORT("travo::Session_t::ForwardToDirector", BadOutOfMemory);
  forwarded->ReplyTo() = static_cast<IntrusivePtr_t<IActiveObject_t>&&>(event.ReplyTo());
  forwarded->Request() = static_cast<IntrusivePtr_t<typename E::Request_t>&&>(event.Request());
  session_routing::AttachContinuationPoints(*forwarded, continuationPoints_);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::ForwardToDirector", BadUnexpectedError);
  // Lent: the registry keeps its directors while sessions run.
  IActiveObject_t* target = (configuration_.get()->*director)();
  if (target == nullptr) return TRAVO_REPORT("travo::Session_t::ForwardToDirector", BadUnexpectedError);
  SendEvent(target, forwarded);
  return Status_t();
}

template <typename E>
Status_t Session_t::ForwardToSubscription(E& event, const char* requestName)
{
  bool refused = false;
  Status_t status = AcceptRequest(event, requestName, refused);
  if (status.IsBad() || refused) return status;
  IntrusivePtr_t<IActiveObject_t> subscription = FindSubscription(event.Request()->SubscriptionId().Value());
  if (!subscription.is_set()) {
    return SendResponse(BadSubscriptionIdInvalid, event.ReplyTo().get(), *event.Request());
  }
  ScopedPtr_t<E> forwarded(new (std::nothrow) E());
  if (!forwarded.is_set()) return TRAVO_REPORT("travo::Session_t::ForwardToSubscription", BadOutOfMemory);
  forwarded->CopyPayloadFrom(event);
  SendEvent(subscription.get(), forwarded);
  return Status_t();
}

template <typename R>
Status_t Session_t::BuildResponse(const RequestMessage_t& request, IntrusivePtr_t<R>& response,
                                  ScopedPtr_t<ResponseEvent_t>& responseEvent)
{
  response = new (std::nothrow) SafeRefCount_t<R>();
  if (!response.is_set()) return TRAVO_REPORT("travo::Session_t::BuildResponse", BadOutOfMemory);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Session_t::BuildResponse", BadUnexpectedError);
  response->GetRequestId() = request.GetRequestId();
  response->GetSessionId() = sessionId_;
  response->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  response->GetResponseHeader().GetRequestHandle() = request.GetRequestHeader().RequestHandle().Value();
  responseEvent.reset(new (std::nothrow) ResponseEvent_t());
  if (!responseEvent.is_set()) return TRAVO_REPORT("travo::Session_t::BuildResponse", BadOutOfMemory);
  responseEvent->GetResponse() = response;
  return Status_t();
}

template <typename R, typename E, typename Operation>
Status_t Session_t::AnswerRequest(E& event, const char* requestName, Operation operation)
{
  bool refused = false;
  Status_t status = AcceptRequest(event, requestName, refused);
  if (status.IsBad() || refused) return status;
  return AnswerAcceptedRequest<R>(event, operation);
}

template <typename R, typename E, typename Operation>
Status_t Session_t::AnswerAcceptedRequest(E& event, Operation operation)
{
  IntrusivePtr_t<R> response;
  ScopedPtr_t<ResponseEvent_t> responseEvent;
  Status_t status = BuildResponse(*event.Request(), response, responseEvent);
  if (status.IsBad()) return status;
  status = operation(*response);
  // Out of memory leaves the request unanswered: a fault would need memory too.
  if (status.IsOutOfMemory()) return status;
  if (status.IsBad()) return SendResponse(status, event.ReplyTo().get(), *event.Request());
  SendEvent(event.ReplyTo().get(), responseEvent);
  return Status_t();
}

template <typename E>
Status_t Session_t::RefuseBeforeActivation(E& event)
{
  if (!event.Request().is_set() || !event.ReplyTo().is_set()) {
    return TRAVO_REPORT("travo::Session_t::RefuseBeforeActivation", BadUnexpectedError);
  }
  // Another channel's request must not close a session it does not own.
  Status_t status = CheckSecureChannel(*event.Request());
  if (status.IsBad()) return SendResponse(status, event.ReplyTo().get(), *event.Request());
  status = SendResponse(BadSessionNotActivated, event.ReplyTo().get(), *event.Request());
  if (status.IsBad()) return status;
  return StateMachine_t::ToClosed_t(&machine_).Execute();
}

}  // namespace travo

#endif
