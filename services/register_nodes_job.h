#ifndef TRAVO_SERVICES_REGISTER_NODES_JOB_H
#define TRAVO_SERVICES_REGISTER_NODES_JOB_H

#include "core/state.h"
#include "core/state_machine_base.h"
#include "services/register_nodes_event.h"
#include "services/service_job.h"
#include "services/unregister_nodes_event.h"
#include "types/register_nodes_messages.h"

namespace travo {

// Carries out one RegisterNodes or UnregisterNodes. The server keeps no registrations:
// a registered NodeId is the requested NodeId itself, and what registering means beyond
// that is the business of the application's register-nodes listener, which hears of
// every NodeId. The address space is never asked.
class RegisterNodesJob_t : public ServiceJob_t {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t : public State_t<StateMachine_t> {
    public:
      explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}
      Status_t OnRegisterNodesRequest(RegisterNodesEvent_t& event) override;
      Status_t OnUnregisterNodesRequest(UnregisterNodesEvent_t& event) override;
    };
    class Closed_t : public State_t<StateMachine_t> {
    public:
      explicit Closed_t(StateMachine_t* machine) : State_t(machine) {}
      Status_t Enter() override;
    };

    StateMachine_t() : job(nullptr) {}
    Status_t Initialise();

    RegisterNodesJob_t* job;
  };

  RegisterNodesJob_t() {}
  ~RegisterNodesJob_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }

private:
  template <typename Response, typename E, typename Process>
  Status_t Handle(E& event, Process process, const char* functionName);
  Status_t ProcessRegisterNodes(const RegisterNodesRequest_t& request, RegisterNodesResponse_t& response);
  Status_t ProcessUnregisterNodes(const UnregisterNodesRequest_t& request, UnregisterNodesResponse_t& response);
  Status_t HandleClosed();

  StateMachine_t machine_;
};

}  // namespace travo

#endif
