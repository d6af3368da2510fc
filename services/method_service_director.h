#ifndef TRAVO_SERVICES_METHOD_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_METHOD_SERVICE_DIRECTOR_H

#include "services/job_id_counter.h"
#include "services/service_actor.h"
#include "services/service_actor_of.h"

namespace travo {

// Receives Call from the sessions and gives each request a numbered job actor of its
// own; the job starts every method call and answers the session once all have ended.
class MethodServiceDirector_t : public ServiceActorOf_t<MethodServiceDirector_t, ServiceActor_t> {
public:
  MethodServiceDirector_t() {}
  ~MethodServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
  {
    return Start<Initial_t>(configuration, "travo::MethodServiceDirector_t::Initialise");
  }

  uint32_t NextJobId() { return jobIds_.Next(); }

private:
  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnCallRequest(CallRequestEvent_t& event) override;
    Status_t OnJobFinished(JobFinishedEvent_t& event) override;
  };

  JobIdCounter_t jobIds_;
};

}  // namespace travo

#endif
