#ifndef TRAVO_SERVICES_GET_ENDPOINTS_REQUEST_EVENT_H
#define TRAVO_SERVICES_GET_ENDPOINTS_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/discovery_messages.h"

namespace travo {

// A GetEndpoints request from a secure channel (which also receives the answer) to the discovery director.
class GetEndpointsRequestEvent_t
  : public ServiceRequestEventOf_t<GetEndpointsRequestEvent_t, ActorEventId_t::GetEndpointsRequest,
                                   &ActorEventHandler_t::OnGetEndpointsRequest, GetEndpointsRequest_t> {
public:
  GetEndpointsRequestEvent_t() {}
  ~GetEndpointsRequestEvent_t() override {}
};

}  // namespace travo

#endif
