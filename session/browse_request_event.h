#ifndef TRAVO_SESSION_BROWSE_REQUEST_EVENT_H
#define TRAVO_SESSION_BROWSE_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/browse_messages.h"

namespace travo {

// A Browse from the channel to its session, which passes it on to the view service with
// its continuation point store.
class BrowseRequestEvent_t
  : public ServiceRequestEventOf_t<BrowseRequestEvent_t, ActorEventId_t::BrowseRequest,
                                   &ActorEventHandler_t::OnBrowseRequest, BrowseRequest_t> {
public:
  BrowseRequestEvent_t() {}
  ~BrowseRequestEvent_t() override {}
};

}  // namespace travo

#endif
