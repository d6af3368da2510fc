/*
 * Routes the View service requests to job actors. Five handlers start a job for the event they
 * receive and return the status of that start, while the sixth lets go of a job when its finished
 * event arrives. The handlers keep no data of their own between events.
 */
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

Status_t ViewServiceDirector_t::Initial_t::OnBrowse(BrowseEvent_t& event)
{
  return StartJob<BrowseJob_t>(Actor(), event, "travo::ViewServiceDirector_t::Initial_t::HandleBrowse");
}

Status_t ViewServiceDirector_t::Initial_t::OnBrowseNext(BrowseNextEvent_t& event)
{
  // BrowseNext shares its job class with Browse, so BrowseJob_t has to accept both events.
  return StartJob<BrowseJob_t>(Actor(), event, "travo::ViewServiceDirector_t::Initial_t::HandleBrowseNext");
}

Status_t ViewServiceDirector_t::Initial_t::OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event)
{
  return StartJob<TranslateBrowsePathsJob_t>(Actor(), event,
                                             "travo::ViewServiceDirector_t::Initial_t::HandleTranslateBrowsePaths");
}

Status_t ViewServiceDirector_t::Initial_t::OnRegisterNodesRequest(RegisterNodesEvent_t& event)
{
  return StartJob<RegisterNodesJob_t>(Actor(), event, "travo::ViewServiceDirector_t::Initial_t::HandleRegisterNodes");
}

Status_t ViewServiceDirector_t::Initial_t::OnUnregisterNodesRequest(UnregisterNodesEvent_t& event)
{
  // RegisterNodesJob_t serves both directions; the event passed on tells it which one is wanted.
  return StartJob<RegisterNodesJob_t>(Actor(), event,
                                      "travo::ViewServiceDirector_t::Initial_t::HandleUnregisterNodes");
}

Status_t ViewServiceDirector_t::Initial_t::OnJobFinished(JobFinishedEvent_t& event)
{
  // Pairs with the StartJob calls above: the director holds a job as its child until this event.
  return ForgetJob(Actor(), event, "travo::ViewServiceDirector_t::Initial_t::HandleJobFinished");
}

}  // namespace travo
