#ifndef TRAVO_SESSION_PUBLISH_REQUEST_ASSIGNED_EVENT_H
#define TRAVO_SESSION_PUBLISH_REQUEST_ASSIGNED_EVENT_H

#include "core/actor_event.h"
#include "runtime/intrusive_ptr.h"
#include "session/pending_publish_request.h"

namespace travo {

// Session to the subscription it chose: this PublishRequest is yours to answer. A
// subscription that has no use for it sends it back to the session the same way.
class PublishRequestAssignedEvent_t
    : public ActorEventOf_t<PublishRequestAssignedEvent_t, ActorEventId_t::PublishRequestAssigned,
                            &ActorEventHandler_t::OnPublishRequestAvailable> {
public:
  PublishRequestAssignedEvent_t() {}
  ~PublishRequestAssignedEvent_t() override {}

  IntrusivePtr_t<PendingPublishRequest_t>& PendingRequest() { return pendingRequest_; }

private:
  IntrusivePtr_t<PendingPublishRequest_t> pendingRequest_;
};

}  // namespace travo

#endif
