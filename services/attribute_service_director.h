#ifndef TRAVO_SERVICES_ATTRIBUTE_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_ATTRIBUTE_SERVICE_DIRECTOR_H

#include "core/state.h"
#include "core/state_machine_base.h"
#include "services/job_id_counter.h"
#include "services/service_actor.h"

namespace travo {

// Receives Read and Write from the sessions and gives each request a job actor of its
// own, numbered so that an application can tell the value accesses of one request
// from those of another. Jobs answer the session directly.
class AttributeServiceDirector_t : public ServiceActor_t {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t : public State_t<StateMachine_t> {
    public:
      explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}
      Status_t OnReadRequest(ReadEvent_t& event) override;
      Status_t OnWriteRequest(WriteEvent_t& event) override;
      Status_t OnJobFinished(JobFinishedEvent_t& event) override;
    };

    StateMachine_t() : director(nullptr) {}
    Status_t Initialise();

    AttributeServiceDirector_t* director;
  };

  AttributeServiceDirector_t() {}
  ~AttributeServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }

  uint32_t NextJobId() { return jobIds_.Next(); }

private:
  StateMachine_t machine_;
  JobIdCounter_t jobIds_;
};

}  // namespace travo

#endif
