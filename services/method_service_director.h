#ifndef TRAVO_SERVICES_METHOD_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_METHOD_SERVICE_DIRECTOR_H

#include "core/state.h"
#include "core/state_machine_base.h"
#include "services/job_id_counter.h"
#include "services/service_actor.h"

namespace travo {

// Receives Call from the sessions and gives each request a numbered job actor of its
// own; the job starts every method call and answers the session once all have ended.
class MethodServiceDirector_t : public ServiceActor_t {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t : public State_t<StateMachine_t> {
    public:
      explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}
      Status_t OnCallRequest(CallRequestEvent_t& event) override;
      Status_t OnJobFinished(JobFinishedEvent_t& event) override;
    };

    StateMachine_t() : director(nullptr) {}
    Status_t Initialise();

    MethodServiceDirector_t* director;
  };

  MethodServiceDirector_t() {}
  ~MethodServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }

  uint32_t NextJobId() { return jobIds_.Next(); }

private:
  StateMachine_t machine_;
  JobIdCounter_t jobIds_;
};

}  // namespace travo

#endif
