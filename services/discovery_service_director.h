#ifndef TRAVO_SERVICES_DISCOVERY_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_DISCOVERY_SERVICE_DIRECTOR_H

#include "core/i_active_object.h"
#include "services/service_actor.h"
#include "services/service_actor_of.h"

namespace travo {

class RequestMessage_t;

// Answers FindServers and GetEndpoints, which a client may send before it has a
// session. The secure channel posts them here and gets the response straight back.
// Each request is answered at once on the director's own actor, from the
// configuration alone: no job, no address space.
class DiscoveryServiceDirector_t : public ServiceActorOf_t<DiscoveryServiceDirector_t, ServiceActor_t> {
public:
  DiscoveryServiceDirector_t() {}
  ~DiscoveryServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
  {
    return Start<Active_t>(configuration, "travo::DiscoveryServiceDirector_t::Initialise");
  }

private:
  // The only state, for the life of the server.
  class Active_t : public ActorState_t {
  public:
    explicit Active_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnFindServersRequest(FindServersRequestEvent_t& event) override;
    Status_t OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event) override;
  };

  // Runs the service; a failure other than out of memory is answered with a fault.
  template <typename E, typename Service>
  Status_t Answer(E& event, Service service, const char* functionName);
  Status_t FindServers(FindServersRequestEvent_t& event);
  Status_t GetEndpoints(GetEndpointsRequestEvent_t& event);
  // Answers the request with a ServiceFault_t carrying the status.
  Status_t SendResponse(Status_t status, const RequestMessage_t& request,
                        const IntrusivePtr_t<IActiveObject_t>& channel);
};

}  // namespace travo

#endif
