#ifndef TRAVO_SERVICES_DISCOVERY_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_DISCOVERY_SERVICE_DIRECTOR_H

#include "core/i_active_object.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "services/service_actor.h"

namespace travo {

class RequestMessage_t;

// Answers FindServers and GetEndpoints, which a client may send before it has a
// session. The secure channel posts them here and gets the response straight back.
// Each request is answered at once on the director's own actor, from the
// configuration alone: no job, no address space.
class DiscoveryServiceDirector_t : public ServiceActor_t {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    // The only state, for the life of the server.
    class Active_t : public State_t<StateMachine_t> {
    public:
      explicit Active_t(StateMachine_t* machine) : State_t(machine) {}
      Status_t OnFindServersRequest(FindServersRequestEvent_t& event) override;
      Status_t OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event) override;
    };

    StateMachine_t() : director(nullptr) {}
    Status_t Initialise();

    DiscoveryServiceDirector_t* director;
  };

  DiscoveryServiceDirector_t() {}
  ~DiscoveryServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }

private:
  // Runs the service; a failure other than out of memory is answered with a fault.
  template <typename E, typename Service>
  Status_t Answer(E& event, Service service, const char* functionName);
  Status_t FindServers(FindServersRequestEvent_t& event);
  Status_t GetEndpoints(GetEndpointsRequestEvent_t& event);
  // Answers the request with a ServiceFault_t carrying the status.
  Status_t SendResponse(Status_t status, const RequestMessage_t& request,
                        const IntrusivePtr_t<IActiveObject_t>& channel);

  StateMachine_t machine_;
};

}  // namespace travo

#endif
