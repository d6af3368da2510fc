#ifndef TRAVO_SERVICES_JOB_DIRECTOR_H
#define TRAVO_SERVICES_JOB_DIRECTOR_H

#include <new>

#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "services/job_finished_event.h"
#include "services/service_actor.h"

namespace travo {

// What the view, attribute and method directors do with every request: a new job of
// class Job, bound to the director's configuration (and given whatever else its
// Initialise takes), handed the event's payload (the incoming event is left empty), and
// kept as a child. The event is posted before the job joins the children; both happen
// in this one handler, so the job's JobFinishedEvent_t can only be handled after it is
// listed.
template <typename Job, typename E, typename... Extra>
Status_t StartJob(ServiceActor_t& director, E& incoming, const char* functionName, const Extra&... extra)
{
  IntrusivePtr_t<Job> job(new (std::nothrow) SafeRefCount_t<Job>(), true);
  if (!job.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  Status_t status = job->Initialise(director.ServerConfiguration(), extra...);
  if (status.IsBad()) {
    // A bound job keeps itself alive until it stops; the request is dropped with it.
    job->Terminate();
    return status;
  }
  ScopedPtr_t<E> event(new (std::nothrow) E());
  if (!event.is_set()) {
    job->Terminate();
    return TRAVO_REPORT(functionName, BadOutOfMemory);
  }
  event->TakePayloadFrom(incoming);
  director.SendEvent(job.get(), event);
  // A full child list only means the director cannot stop this job early; it runs and
  // answers all the same.
  director.AddChild(static_cast<IntrusivePtr_t<Job>&&>(job));
  return Status_t();
}

// A finished job leaves the child list; the event's reference goes with the event.
inline Status_t ForgetJob(ServiceActor_t& director, JobFinishedEvent_t& event, const char* functionName)
{
  if (!event.Job().is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  director.RemoveChild(event.Job().get());
  return Status_t();
}

}  // namespace travo

#endif
