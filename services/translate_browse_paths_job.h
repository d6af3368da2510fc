#ifndef TRAVO_SERVICES_TRANSLATE_BROWSE_PATHS_JOB_H
#define TRAVO_SERVICES_TRANSLATE_BROWSE_PATHS_JOB_H

#include "runtime/intrusive_list.h"
#include "services/service_job_of.h"
#include "services/translate_browse_paths_event.h"
#include "types/browse_path_structures.h"
#include "types/translate_browse_paths_messages.h"

namespace travo {

class IAddressSpace_t;
class INode_t;
class IUserPermissions_t;

// Carries out one TranslateBrowsePathsToNodeIds: follows each browse path from its
// starting node, element by element, for the session's user and over the security of
// the request's channel. Every node that reaches the end of a path is one of its
// targets, in the order it was reached, duplicates included.
class TranslateBrowsePathsJob_t : public ServiceJobOf_t<TranslateBrowsePathsJob_t> {
public:
  TranslateBrowsePathsJob_t() : ServiceJobOf_t(&ServerConfiguration_t::LentViewServiceDirector) {}
  ~TranslateBrowsePathsJob_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
  {
    return Start<Initial_t>(configuration, "travo::TranslateBrowsePathsJob_t::Initialise");
  }

private:
  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event) override;
  };

  // The nodes a path has reached so far: bounded by the configuration's limit, in the
  // order they were reached.
  typedef IntrusiveList_t<INode_t> NodeSet_t;

  Status_t ProcessTranslateRequest(const TranslateBrowsePathsRequest_t& request,
                                   TranslateBrowsePathsResponse_t& response);
  Status_t TranslateBrowsePath(const IUserPermissions_t* userPermissions, bool secureChannel, const BrowsePath_t& path,
                               BrowsePathResult_t& result);
  Status_t FollowRelativePathElement(IAddressSpace_t& addressSpace, const IUserPermissions_t& userPermissions,
                                     bool secureChannel, const RelativePathElement_t& element, NodeSet_t& nodes);
  Status_t CollectTargets(NodeSet_t& nodes, BrowsePathResult_t& result);

  uint32_t maxNodes_ = 0;
};

}  // namespace travo

#endif
