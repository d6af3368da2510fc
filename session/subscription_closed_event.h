#ifndef TRAVO_SESSION_SUBSCRIPTION_CLOSED_EVENT_H
#define TRAVO_SESSION_SUBSCRIPTION_CLOSED_EVENT_H

#include <cstdint>

#include "core/actor_event.h"

namespace travo {

// Subscription to its session: it ended itself (its lifetime ran out), so the session
// drops its record of it.
class SubscriptionClosedEvent_t
    : public ActorEventOf_t<SubscriptionClosedEvent_t, ActorEventId_t::SubscriptionClosed,
                            &ActorEventHandler_t::OnSubscriptionNotice> {
public:
  SubscriptionClosedEvent_t() : subscriptionId_(0) {}
  explicit SubscriptionClosedEvent_t(uint32_t subscriptionId) : subscriptionId_(subscriptionId) {}
  ~SubscriptionClosedEvent_t() override {}

  uint32_t& SubscriptionId() { return subscriptionId_; }

private:
  uint32_t subscriptionId_;
};

}  // namespace travo

#endif
