#ifndef TRAVO_SESSION_PUBLISH_REQUEST_EVENT_H
#define TRAVO_SESSION_PUBLISH_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/publish_messages.h"

namespace travo {

// A PublishRequest from the channel to its session, which queues it or hands it to a
// subscription.
class PublishRequestEvent_t
  : public ServiceRequestEventOf_t<PublishRequestEvent_t, ActorEventId_t::PublishRequest,
                                   &ActorEventHandler_t::OnPublishRequest, PublishRequest_t> {
public:
  PublishRequestEvent_t() {}
  ~PublishRequestEvent_t() override {}
};

}  // namespace travo

#endif
