#ifndef TRAVO_SESSION_CREATE_SUBSCRIPTION_REQUEST_EVENT_H
#define TRAVO_SESSION_CREATE_SUBSCRIPTION_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/subscription_messages.h"

namespace travo {

// A CreateSubscription from the channel to its session, which answers it.
class CreateSubscriptionRequestEvent_t
  : public ServiceRequestEventOf_t<CreateSubscriptionRequestEvent_t, ActorEventId_t::CreateSubscriptionRequest,
                                   &ActorEventHandler_t::OnCreateSubscriptionRequest, CreateSubscriptionRequest_t> {
public:
  CreateSubscriptionRequestEvent_t() {}
  ~CreateSubscriptionRequestEvent_t() override {}
};

}  // namespace travo

#endif
