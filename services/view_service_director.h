#ifndef TRAVO_SERVICES_VIEW_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_VIEW_SERVICE_DIRECTOR_H

#include "core/actor_start_guard.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "services/service_actor.h"

namespace travo {

// Receives the View service set from the sessions (Browse, BrowseNext,
// TranslateBrowsePathsToNodeIds, RegisterNodes, UnregisterNodes) and gives each request
// a job actor of its own, which answers the session directly. The director keeps its
// jobs as children while they run and never waits for one.
class ViewServiceDirector_t : public ServiceActor_t {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    // The only state, for the life of the server.
    class Initial_t : public State_t<StateMachine_t> {
    public:
      explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}
      Status_t OnBrowse(BrowseEvent_t& event) override;
      Status_t OnBrowseNext(BrowseNextEvent_t& event) override;
      Status_t OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event) override;
      Status_t OnRegisterNodesRequest(RegisterNodesEvent_t& event) override;
      Status_t OnUnregisterNodesRequest(UnregisterNodesEvent_t& event) override;
      Status_t OnJobFinished(JobFinishedEvent_t& event) override;
    };

    StateMachine_t() : director(nullptr) {}
    Status_t Initialise();

    ViewServiceDirector_t* director;
  };

  ViewServiceDirector_t() {}
  ~ViewServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }

private:
  StateMachine_t machine_;
};

}  // namespace travo

#endif
