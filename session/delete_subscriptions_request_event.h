#ifndef TRAVO_SESSION_DELETE_SUBSCRIPTIONS_REQUEST_EVENT_H
#define TRAVO_SESSION_DELETE_SUBSCRIPTIONS_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/subscription_messages.h"

namespace travo {

// A DeleteSubscriptions from the channel to its session, which answers it.
class DeleteSubscriptionsRequestEvent_t
  : public ServiceRequestEventOf_t<DeleteSubscriptionsRequestEvent_t, ActorEventId_t::DeleteSubscriptionsRequest,
                                   &ActorEventHandler_t::OnDeleteSubscriptionsRequest, DeleteSubscriptionsRequest_t> {
public:
  DeleteSubscriptionsRequestEvent_t() {}
  ~DeleteSubscriptionsRequestEvent_t() override {}
};

}  // namespace travo

#endif
