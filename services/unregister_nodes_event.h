#ifndef TRAVO_SERVICES_UNREGISTER_NODES_EVENT_H
#define TRAVO_SERVICES_UNREGISTER_NODES_EVENT_H

#include "services/service_request_event.h"
#include "types/register_nodes_messages.h"

namespace travo {

// An UnregisterNodes request on its way from the session to the view director and on to its job.
class UnregisterNodesEvent_t
  : public ServiceRequestEventOf_t<UnregisterNodesEvent_t, ActorEventId_t::UnregisterNodes,
                                   &ActorEventHandler_t::OnUnregisterNodesRequest, UnregisterNodesRequest_t> {
public:
  UnregisterNodesEvent_t() {}
  ~UnregisterNodesEvent_t() override {}
};

}  // namespace travo

#endif
