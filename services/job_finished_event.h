#ifndef TRAVO_SERVICES_JOB_FINISHED_EVENT_H
#define TRAVO_SERVICES_JOB_FINISHED_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// A job has answered and stopped: its director lets go of it. The event holds the job,
// so the job outlives the director's child list until the event is handled.
class JobFinishedEvent_t
  : public ActorEventOf_t<JobFinishedEvent_t, ActorEventId_t::JobFinished, &ActorEventHandler_t::OnJobFinished> {
public:
  JobFinishedEvent_t() {}
  ~JobFinishedEvent_t() override {}

  IntrusivePtr_t<IActiveObject_t>& Job() { return job_; }
  const IntrusivePtr_t<IActiveObject_t>& Job() const { return job_; }

private:
  IntrusivePtr_t<IActiveObject_t> job_;
};

}  // namespace travo

#endif
