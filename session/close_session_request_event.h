#ifndef TRAVO_SESSION_CLOSE_SESSION_REQUEST_EVENT_H
#define TRAVO_SESSION_CLOSE_SESSION_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/session_messages.h"

namespace travo {

// A CloseSession from the channel to its session.
class CloseSessionRequestEvent_t
  : public ServiceRequestEventOf_t<CloseSessionRequestEvent_t, ActorEventId_t::CloseSessionRequest,
                                   &ActorEventHandler_t::OnCloseSessionRequest, CloseSessionRequest_t> {
public:
  CloseSessionRequestEvent_t() {}
  ~CloseSessionRequestEvent_t() override {}
};

}  // namespace travo

#endif
