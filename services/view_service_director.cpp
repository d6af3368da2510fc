#include "services/view_service_director.h"

#include "runtime/trace.h"
#include "services/browse_event.h"
#include "services/browse_job.h"
#include "services/browse_next_event.h"
#include "services/job_director.h"
#include "services/register_nodes_event.h"
#include "services/register_nodes_job.h"
#include "services/translate_browse_paths_event.h"
#include "services/translate_browse_paths_job.h"
#include "services/unregister_nodes_event.h"

namespace travo {

namespace {

// Every request takes the same road; only the job class and the event class differ.
template <typename Job, typename E>
Status_t Delegate(ViewServiceDirector_t* director, const E& event, const char* functionName)
{
  if (director == nullptr) return TRAVO_REPORT(functionName, BadUnexpectedError);
  return StartJob<Job>(*director, event, functionName);
}

}  // namespace

Status_t ViewServiceDirector_t::Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  ActorStartGuard_t start(this);
  Status_t status = Bind(configuration);
  if (status.IsBad()) return status;
  machine_.director = this;
  return machine_.Initialise();
}

Status_t ViewServiceDirector_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Initial_t>("travo::ViewServiceDirector_t::StateMachine_t::Initialise");
}

Status_t ViewServiceDirector_t::StateMachine_t::Initial_t::OnBrowse(BrowseEvent_t& event)
{
  return Delegate<BrowseJob_t>(Machine()->director, event,
                               "travo::ViewServiceDirector_t::StateMachine_t::Initial_t::HandleBrowse");
}

Status_t ViewServiceDirector_t::StateMachine_t::Initial_t::OnBrowseNext(BrowseNextEvent_t& event)
{
  return Delegate<BrowseJob_t>(Machine()->director, event,
                               "travo::ViewServiceDirector_t::StateMachine_t::Initial_t::HandleBrowseNext");
}

Status_t ViewServiceDirector_t::StateMachine_t::Initial_t::OnTranslateBrowsePathsToNodeIdsRequest(
    TranslateBrowsePathsEvent_t& event)
{
  return Delegate<TranslateBrowsePathsJob_t>(
      Machine()->director, event,
      "travo::ViewServiceDirector_t::StateMachine_t::Initial_t::HandleTranslateBrowsePaths");
}

Status_t ViewServiceDirector_t::StateMachine_t::Initial_t::OnRegisterNodesRequest(RegisterNodesEvent_t& event)
{
  return Delegate<RegisterNodesJob_t>(Machine()->director, event,
                                      "travo::ViewServiceDirector_t::StateMachine_t::Initial_t::HandleRegisterNodes");
}

Status_t ViewServiceDirector_t::StateMachine_t::Initial_t::OnUnregisterNodesRequest(UnregisterNodesEvent_t& event)
{
  return Delegate<RegisterNodesJob_t>(Machine()->director, event,
                                      "travo::ViewServiceDirector_t::StateMachine_t::Initial_t::HandleUnregisterNodes");
}

Status_t ViewServiceDirector_t::StateMachine_t::Initial_t::OnJobFinished(JobFinishedEvent_t& event)
{
  static const char* const kName = "travo::ViewServiceDirector_t::StateMachine_t::Initial_t::HandleJobFinished";
  if (Machine()->director == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  return ForgetJob(*Machine()->director, event, kName);
}

}  // namespace travo
