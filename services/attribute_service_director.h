#ifndef TRAVO_SERVICES_ATTRIBUTE_SERVICE_DIRECTOR_H
#define TRAVO_SERVICES_ATTRIBUTE_SERVICE_DIRECTOR_H

#include "services/job_id_counter.h"
#include "services/service_actor.h"
#include "services/service_actor_of.h"

namespace travo {

// Receives Read and Write from the sessions and gives each request a job actor of its
// own, numbered so that an application can tell the value accesses of one request
// from those of another. Jobs answer the session directly.
class AttributeServiceDirector_t : public ServiceActorOf_t<AttributeServiceDirector_t, ServiceActor_t> {
public:
  AttributeServiceDirector_t() {}
  ~AttributeServiceDirector_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
  {
    return Start<Initial_t>(configuration, "travo::AttributeServiceDirector_t::Initialise");
  }

  uint32_t NextJobId() { return jobIds_.Next(); }

private:
  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnReadRequest(ReadEvent_t& event) override;
    Status_t OnWriteRequest(WriteEvent_t& event) override;
    Status_t OnJobFinished(JobFinishedEvent_t& event) override;
  };

  JobIdCounter_t jobIds_;
};

}  // namespace travo

#endif
