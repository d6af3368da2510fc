#ifndef TRAVO_SERVICES_REGISTER_NODES_JOB_H
#define TRAVO_SERVICES_REGISTER_NODES_JOB_H

#include "services/register_nodes_event.h"
#include "services/service_job_of.h"
#include "services/unregister_nodes_event.h"
#include "types/register_nodes_messages.h"

namespace travo {

// Carries out one RegisterNodes or UnregisterNodes. The server keeps no registrations:
// a registered NodeId is the requested NodeId itself, and what registering means beyond
// that is the business of the application's register-nodes listener, which hears of
// every NodeId. The address space is never asked.
class RegisterNodesJob_t : public ServiceJobOf_t<RegisterNodesJob_t> {
public:
  RegisterNodesJob_t() : ServiceJobOf_t(&ServerConfiguration_t::LentViewServiceDirector) {}
  ~RegisterNodesJob_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
  {
    return Start<Initial_t>(configuration, "travo::RegisterNodesJob_t::Initialise");
  }

private:
  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnRegisterNodesRequest(RegisterNodesEvent_t& event) override;
    Status_t OnUnregisterNodesRequest(UnregisterNodesEvent_t& event) override;
  };

  Status_t ProcessRegisterNodes(const RegisterNodesRequest_t& request, RegisterNodesResponse_t& response);
  Status_t ProcessUnregisterNodes(const UnregisterNodesRequest_t& request, UnregisterNodesResponse_t& response);
};

}  // namespace travo

#endif
