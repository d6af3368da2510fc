#ifndef TRAVO_SERVICES_BROWSE_JOB_H
#define TRAVO_SERVICES_BROWSE_JOB_H

#include <cstdint>

#include "services/browse_event.h"
#include "services/browse_next_event.h"
#include "services/i_continuation_point_store.h"
#include "services/service_job_of.h"
#include "types/browse_messages.h"
#include "types/browse_structures.h"

namespace travo {

class IAddressSpace_t;
class IUserPermissions_t;
class IViewNode_t;

// Carries out one Browse or one BrowseNext: walks the references of each node in the
// order the node keeps them, filtered by view, reference type, direction and node class,
// and describes those that pass. Where a node has more than the limit allows, the rest
// is parked as a continuation point in the session's store, from which a BrowseNext
// takes it up again at the first reference that did not fit. All in one handler: the
// job never waits.
class BrowseJob_t : public ServiceJobOf_t<BrowseJob_t> {
public:
  BrowseJob_t() : ServiceJobOf_t(&ServerConfiguration_t::LentViewServiceDirector) {}
  ~BrowseJob_t() override {}

  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
  {
    return Start<Initial_t>(configuration, "travo::BrowseJob_t::Initialise");
  }

private:
  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnBrowse(BrowseEvent_t& event) override;
    Status_t OnBrowseNext(BrowseNextEvent_t& event) override;
  };

  // What every node of one request is browsed with.
  struct Context_t {
    IAddressSpace_t* addressSpace;
    const IUserPermissions_t* userPermissions;
    const ArrayUA_t<String_t>* localeIds;
    bool secureChannel;
    IContinuationPointStore_t* store;
    // How many more points this request may make by evicting the session's oldest.
    uint32_t evictions;
  };

  template <typename E, typename Request, typename Response>
  Status_t Handle(E& event, uint32_t resultCount,
                  Status_t (BrowseJob_t::*process)(const Request&, Response&, IContinuationPointStore_t&),
                  const char* functionName);
  Status_t ProcessBrowseRequest(const BrowseRequest_t& request, BrowseResponse_t& response,
                                IContinuationPointStore_t& store);
  Status_t ProcessBrowseNextRequest(const BrowseNextRequest_t& request, BrowseNextResponse_t& response,
                                    IContinuationPointStore_t& store);
  Status_t ReleaseContinuationPoints(const BrowseNextRequest_t& request, BrowseNextResponse_t& response,
                                     IContinuationPointStore_t& store);
  // One node from the start position; per-node failures land in the result's status,
  // a bad return fails the whole request.
  Status_t BrowseNode(Context_t& context, const IntrusivePtr_t<IViewNode_t>& view, uint32_t startPosition,
                      uint32_t maxReferences, const BrowseDescription_t& description, BrowseResult_t& result);
};

}  // namespace travo

#endif
