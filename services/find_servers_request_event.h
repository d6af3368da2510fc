#ifndef TRAVO_SERVICES_FIND_SERVERS_REQUEST_EVENT_H
#define TRAVO_SERVICES_FIND_SERVERS_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/discovery_messages.h"

namespace travo {

// A FindServers request from a secure channel (which also receives the answer) to the discovery director.
class FindServersRequestEvent_t
  : public ServiceRequestEventOf_t<FindServersRequestEvent_t, ActorEventId_t::FindServersRequest,
                                   &ActorEventHandler_t::OnFindServersRequest, FindServersRequest_t> {
public:
  FindServersRequestEvent_t() {}
  ~FindServersRequestEvent_t() override {}
};

}  // namespace travo

#endif
