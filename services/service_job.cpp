#include "services/service_job.h"

#include <new>

#include "runtime/trace.h"
#include "services/job_finished_event.h"

namespace travo {

Status_t ServiceJob_t::Finish(const IntrusivePtr_t<IActiveObject_t>& director, const char* functionName)
{
  ScopedPtr_t<JobFinishedEvent_t> finished(new (std::nothrow) JobFinishedEvent_t());
  if (!finished.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  finished->Job() = IntrusivePtr_t<IActiveObject_t>(this);
  SendEvent(director.get(), finished);
  Stop();
  return Status_t();
}

}  // namespace travo
