#ifndef TRAVO_SESSION_DELETE_SUBSCRIPTION_EVENT_H
#define TRAVO_SESSION_DELETE_SUBSCRIPTION_EVENT_H

#include "core/actor_event.h"

namespace travo {

// Session to one of its subscriptions: end yourself. Nothing comes back; the session
// has already forgotten the subscription.
class DeleteSubscriptionEvent_t
    : public ActorEventOf_t<DeleteSubscriptionEvent_t, ActorEventId_t::DeleteSubscription,
                            &ActorEventHandler_t::OnDeleteSubscription> {
public:
  DeleteSubscriptionEvent_t() {}
  ~DeleteSubscriptionEvent_t() override {}
};

}  // namespace travo

#endif
