#ifndef TRAVO_SERVICES_VIEW_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_VIEW_SERVICE_DIRECTOR_H

#include "services/service_actor.h"
#include "services/service_actor_of.h"

namespace travo {

// Receives the View service set from the sessions (Browse, BrowseNext,
// TranslateBrowsePathsToNodeIds, RegisterNodes, UnregisterNodes) and gives each request
// a job actor of its own, which answers the session directly. The director keeps its
// jobs as children while they run and never waits for one.
class ViewServiceDirector_t : public ServiceActorOf_t<ViewServiceDirector_t, ServiceActor_t> {
public:
  ViewServiceDirector_t() {}
  ~ViewServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
  {
    return Start<Initial_t>(configuration, "travo::ViewServiceDirector_t::Initialise");
  }

private:
  // The only state, for the life of the server.
  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnBrowse(BrowseEvent_t& event) override;
    Status_t OnBrowseNext(BrowseNextEvent_t& event) override;
    Status_t OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event) override;
    Status_t OnRegisterNodesRequest(RegisterNodesEvent_t& event) override;
    Status_t OnUnregisterNodesRequest(UnregisterNodesEvent_t& event) override;
    Status_t OnJobFinished(JobFinishedEvent_t& event) override;
  };
};

}  // namespace travo

#endif
