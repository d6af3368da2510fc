#ifndef TRAVO_SESSION_MODIFY_SUBSCRIPTION_REQUEST_EVENT_H
#define TRAVO_SESSION_MODIFY_SUBSCRIPTION_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/subscription_messages.h"

namespace travo {

// A ModifySubscription from the channel to its session and on to the subscription it
// names, which answers the session.
class ModifySubscriptionRequestEvent_t
  : public ServiceRequestEventOf_t<ModifySubscriptionRequestEvent_t, ActorEventId_t::ModifySubscriptionRequest,
                                   &ActorEventHandler_t::OnModifySubscriptionRequest, ModifySubscriptionRequest_t> {
public:
  ModifySubscriptionRequestEvent_t() {}
  ~ModifySubscriptionRequestEvent_t() override {}
};

}  // namespace travo

#endif
