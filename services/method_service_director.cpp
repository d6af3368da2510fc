#include "services/method_service_director.h"

#include "core/actor_start_guard.h"
#include "runtime/trace.h"
#include "services/call_job.h"
#include "services/call_request_event.h"
#include "services/job_director.h"

namespace travo {

Status_t MethodServiceDirector_t::Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  ActorStartGuard_t start(this);
  Status_t status = Bind(configuration);
  if (status.IsBad()) return status;
  machine_.director = this;
  return machine_.Initialise();
}

Status_t MethodServiceDirector_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Initial_t>("travo::MethodServiceDirector_t::StateMachine_t::Initialise");
}

Status_t MethodServiceDirector_t::StateMachine_t::Initial_t::OnCallRequest(CallRequestEvent_t& event)
{
  static const char* const kName = "travo::MethodServiceDirector_t::StateMachine_t::Initial_t::HandleCallRequest";
  MethodServiceDirector_t* director = Machine()->director;
  if (director == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  return StartJob<CallJob_t>(*director, event, kName, director->NextJobId());
}

Status_t MethodServiceDirector_t::StateMachine_t::Initial_t::OnJobFinished(JobFinishedEvent_t& event)
{
  static const char* const kName = "travo::MethodServiceDirector_t::StateMachine_t::Initial_t::HandleJobFinished";
  if (Machine()->director == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  return ForgetJob(*Machine()->director, event, kName);
}

}  // namespace travo
