#ifndef TRAVO_SESSION_CANCEL_REQUEST_EVENT_H
#define TRAVO_SESSION_CANCEL_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/session_messages.h"

namespace travo {

// A Cancel from the channel to its session.
class CancelRequestEvent_t
  : public ServiceRequestEventOf_t<CancelRequestEvent_t, ActorEventId_t::CancelRequest,
                                   &ActorEventHandler_t::OnCancelRequest, CancelRequest_t> {
public:
  CancelRequestEvent_t() {}
  ~CancelRequestEvent_t() override {}
};

}  // namespace travo

#endif
