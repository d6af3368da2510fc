#include "services/service_job.h"

#include <new>

#include "runtime/trace.h"
#include "services/job_finished_event.h"
#include "types/node_id.h"

namespace travo {

bool ServiceJob_t::HasNoSession(const RequestMessage_t& request)
{
  const IntrusivePtr_t<NodeId_t>& token = request.GetRequestHeader().AuthenticationToken();
  return !token.is_set() || token->IsNull();
}

Status_t ServiceJob_t::Finish(IActiveObject_t* director, const char* functionName)
{
  ScopedPtr_t<JobFinishedEvent_t> finished(new (std::nothrow) JobFinishedEvent_t());
  if (!finished.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  finished->Job() = IntrusivePtr_t<IActiveObject_t>(this);
  SendEvent(director, finished);
  Stop();
  return Status_t();
}

}  // namespace travo
