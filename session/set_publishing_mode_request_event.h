#ifndef TRAVO_SESSION_SET_PUBLISHING_MODE_REQUEST_EVENT_H
#define TRAVO_SESSION_SET_PUBLISHING_MODE_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/subscription_messages.h"

namespace travo {

// A SetPublishingMode from the channel to its session, which answers it and tells each
// named subscription (then with the session as reply-to; the subscription does not answer).
class SetPublishingModeRequestEvent_t
  : public ServiceRequestEventOf_t<SetPublishingModeRequestEvent_t, ActorEventId_t::SetPublishingModeRequest,
                                   &ActorEventHandler_t::OnSetPublishingModeRequest, SetPublishingModeRequest_t> {
public:
  SetPublishingModeRequestEvent_t() {}
  ~SetPublishingModeRequestEvent_t() override {}
};

}  // namespace travo

#endif
