#ifndef TRAVO_SERVICES_REGISTER_NODES_EVENT_H
#define TRAVO_SERVICES_REGISTER_NODES_EVENT_H

#include "services/service_request_event.h"
#include "types/register_nodes_messages.h"

namespace travo {

// A RegisterNodes request on its way from the session to the view director and on to its job.
class RegisterNodesEvent_t
  : public ServiceRequestEventOf_t<RegisterNodesEvent_t, ActorEventId_t::RegisterNodes,
                                   &ActorEventHandler_t::OnRegisterNodesRequest, RegisterNodesRequest_t> {
public:
  RegisterNodesEvent_t() {}
  ~RegisterNodesEvent_t() override {}
};

}  // namespace travo

#endif
