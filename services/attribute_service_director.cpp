#include "services/attribute_service_director.h"

#include "core/actor_start_guard.h"
#include "runtime/trace.h"
#include "services/job_director.h"
#include "services/read_event.h"
#include "services/read_job.h"
#include "services/write_event.h"
#include "services/write_job.h"

namespace travo {

Status_t AttributeServiceDirector_t::Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  ActorStartGuard_t start(this);
  Status_t status = Bind(configuration);
  if (status.IsBad()) return status;
  machine_.director = this;
  return machine_.Initialise();
}

Status_t AttributeServiceDirector_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Initial_t>("travo::AttributeServiceDirector_t::StateMachine_t::Initialise");
}

Status_t AttributeServiceDirector_t::StateMachine_t::Initial_t::OnReadRequest(ReadEvent_t& event)
{
  static const char* const kName = "travo::AttributeServiceDirector_t::StateMachine_t::Initial_t::HandleRead";
  AttributeServiceDirector_t* director = Machine()->director;
  if (director == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  return StartJob<ReadJob_t>(*director, event, kName, director->NextJobId());
}

Status_t AttributeServiceDirector_t::StateMachine_t::Initial_t::OnWriteRequest(WriteEvent_t& event)
{
  static const char* const kName = "travo::AttributeServiceDirector_t::StateMachine_t::Initial_t::HandleWrite";
  AttributeServiceDirector_t* director = Machine()->director;
  if (director == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  return StartJob<WriteJob_t>(*director, event, kName, director->NextJobId());
}

Status_t AttributeServiceDirector_t::StateMachine_t::Initial_t::OnJobFinished(JobFinishedEvent_t& event)
{
  static const char* const kName = "travo::AttributeServiceDirector_t::StateMachine_t::Initial_t::HandleJobFinished";
  if (Machine()->director == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  return ForgetJob(*Machine()->director, event, kName);
}

}  // namespace travo
