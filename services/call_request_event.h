#ifndef TRAVO_SERVICES_CALL_REQUEST_EVENT_H
#define TRAVO_SERVICES_CALL_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/call_messages.h"

namespace travo {

// A Call request on its way from the session to the method director and on to its job.
class CallRequestEvent_t : public ServiceRequestEventOf_t<CallRequestEvent_t, ActorEventId_t::CallRequest,
                                                          &ActorEventHandler_t::OnCallRequest, CallRequest_t> {
public:
  CallRequestEvent_t() {}
  ~CallRequestEvent_t() override {}
};

}  // namespace travo

#endif
