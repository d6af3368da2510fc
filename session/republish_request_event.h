#ifndef TRAVO_SESSION_REPUBLISH_REQUEST_EVENT_H
#define TRAVO_SESSION_REPUBLISH_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/publish_messages.h"

namespace travo {

// A Republish from the channel to its session, which answers it and tells the subscription
// (then with the session as reply-to: a sign of life, not answered).
class RepublishRequestEvent_t
  : public ServiceRequestEventOf_t<RepublishRequestEvent_t, ActorEventId_t::RepublishRequest,
                                   &ActorEventHandler_t::OnRepublishRequest, RepublishRequest_t> {
public:
  RepublishRequestEvent_t() {}
  ~RepublishRequestEvent_t() override {}
};

}  // namespace travo

#endif
