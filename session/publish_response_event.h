#ifndef TRAVO_SESSION_PUBLISH_RESPONSE_EVENT_H
#define TRAVO_SESSION_PUBLISH_RESPONSE_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "session/pending_publish_request.h"
#include "types/publish_messages.h"

namespace travo {

// Subscription to its session: a PublishResponse (notifications, a keep-alive or a
// status change) built from a pending request, for the session to keep and send. The
// request comes along, so that the session knows which one is answered.
class PublishResponseEvent_t
    : public ActorEventOf_t<PublishResponseEvent_t, ActorEventId_t::PublishResponse,
                            &ActorEventHandler_t::OnPublishResponseReady> {
public:
  PublishResponseEvent_t() {}
  ~PublishResponseEvent_t() override {}

  IntrusivePtr_t<IActiveObject_t>& Subscription() { return subscription_; }
  IntrusivePtr_t<PublishResponse_t>& Response() { return response_; }
  IntrusivePtr_t<PendingPublishRequest_t>& PendingRequest() { return pendingRequest_; }

private:
  IntrusivePtr_t<IActiveObject_t> subscription_;
  IntrusivePtr_t<PublishResponse_t> response_;
  IntrusivePtr_t<PendingPublishRequest_t> pendingRequest_;
};

}  // namespace travo

#endif
