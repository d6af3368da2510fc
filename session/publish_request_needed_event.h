#ifndef TRAVO_SESSION_PUBLISH_REQUEST_NEEDED_EVENT_H
#define TRAVO_SESSION_PUBLISH_REQUEST_NEEDED_EVENT_H

#include <cstdint>

#include "core/actor_event.h"

namespace travo {

// Subscription to its session: it has something to send and found the shared publish
// request queue empty. The session hands it the next PublishRequest, by priority.
class PublishRequestNeededEvent_t
    : public ActorEventOf_t<PublishRequestNeededEvent_t, ActorEventId_t::PublishRequestNeeded,
                            &ActorEventHandler_t::OnPublishRequestNeeded> {
public:
  PublishRequestNeededEvent_t() : subscriptionId_(0), priority_(0) {}
  PublishRequestNeededEvent_t(uint32_t subscriptionId, uint8_t priority)
    : subscriptionId_(subscriptionId), priority_(priority)
  {
  }
  ~PublishRequestNeededEvent_t() override {}

  uint32_t& SubscriptionId() { return subscriptionId_; }
  uint8_t& Priority() { return priority_; }

private:
  uint32_t subscriptionId_;
  uint8_t priority_;
};

}  // namespace travo

#endif
