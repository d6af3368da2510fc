#ifndef TRAVO_SESSION_BROWSE_NEXT_REQUEST_EVENT_H
#define TRAVO_SESSION_BROWSE_NEXT_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/browse_messages.h"

namespace travo {

// A BrowseNext from the channel to its session, which passes it on to the view service
// with its continuation point store.
class BrowseNextRequestEvent_t
  : public ServiceRequestEventOf_t<BrowseNextRequestEvent_t, ActorEventId_t::BrowseNextRequest,
                                   &ActorEventHandler_t::OnBrowseNextRequest, BrowseNextRequest_t> {
public:
  BrowseNextRequestEvent_t() {}
  ~BrowseNextRequestEvent_t() override {}
};

}  // namespace travo

#endif
