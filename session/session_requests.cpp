#include "session/cancel_request_event.h"
#include "session/close_session_request_event.h"
#include "session/session.h"
#include "session/session_routing.h"
#include "types/session_messages.h"

namespace travo {

Status_t Session_t::AnswerCloseSession(CloseSessionRequestEvent_t& event)
{
  bool refused = false;
  Status_t status = AcceptRequest(event, "CloseSessionRequest", refused);
  if (status.IsBad() || refused) return status;
  IntrusivePtr_t<CloseSessionResponse_t> response;
  ScopedPtr_t<ResponseEvent_t> responseEvent;
  status = BuildResponse(*event.Request(), response, responseEvent);
  if (status.IsBad()) return status;
  if (!channel_.is_set()) return TRAVO_REPORT("travo::Session_t::AnswerCloseSession", BadUnexpectedError);
  // The PublishRequests the client still waits on are answered first, then the answer
  // is on its way before the session closes. Closing ends every subscription, whatever
  // the request's DeleteSubscriptions says.
  status = FlushPublishRequests();
  if (status.IsBad()) return status;
  SendEvent(channel_.get(), responseEvent);
  return StateMachine_t::ToClosed_t(&machine_).Execute();
}

Status_t Session_t::AnswerCancel(CancelRequestEvent_t& event)
{
  bool refused = false;
  Status_t status = AcceptRequest(event, "CancelRequest", refused);
  if (status.IsBad() || refused) return status;
  IntrusivePtr_t<CancelResponse_t> response;
  ScopedPtr_t<ResponseEvent_t> responseEvent;
  status = BuildResponse(*event.Request(), response, responseEvent);
  if (status.IsBad()) return status;
  // Requests are handed on as they come and cannot be called back: nothing is cancelled.
  response->CancelCount() = 0u;
  if (!channel_.is_set()) return TRAVO_REPORT("travo::Session_t::AnswerCancel", BadUnexpectedError);
  SendEvent(channel_.get(), responseEvent);
  return Status_t();
}

}  // namespace travo
