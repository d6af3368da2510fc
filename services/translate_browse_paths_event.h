#ifndef TRAVO_SERVICES_TRANSLATE_BROWSE_PATHS_EVENT_H
#define TRAVO_SERVICES_TRANSLATE_BROWSE_PATHS_EVENT_H

#include "services/service_request_event.h"
#include "types/translate_browse_paths_messages.h"

namespace travo {

// A TranslateBrowsePathsToNodeIds request on its way from the session to the view director and on to its job.
class TranslateBrowsePathsEvent_t
  : public ServiceRequestEventOf_t<TranslateBrowsePathsEvent_t, ActorEventId_t::TranslateBrowsePaths,
                                   &ActorEventHandler_t::OnTranslateBrowsePathsToNodeIdsRequest,
                                   TranslateBrowsePathsRequest_t> {
public:
  TranslateBrowsePathsEvent_t() {}
  ~TranslateBrowsePathsEvent_t() override {}
};

}  // namespace travo

#endif
