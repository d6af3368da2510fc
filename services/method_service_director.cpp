#include "services/method_service_director.h"

#include "runtime/trace.h"
#include "services/call_job.h"
#include "services/call_request_event.h"
#include "services/job_director.h"

namespace travo {

Status_t MethodServiceDirector_t::Initial_t::OnCallRequest(CallRequestEvent_t& event)
{
  MethodServiceDirector_t& director = Actor();
  return StartJob<CallJob_t>(director, event, "travo::MethodServiceDirector_t::Initial_t::HandleCallRequest",
                             director.NextJobId());
}

Status_t MethodServiceDirector_t::Initial_t::OnJobFinished(JobFinishedEvent_t& event)
{
  return ForgetJob(Actor(), event, "travo::MethodServiceDirector_t::Initial_t::HandleJobFinished");
}

}  // namespace travo
