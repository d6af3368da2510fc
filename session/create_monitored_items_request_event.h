#ifndef TRAVO_SESSION_CREATE_MONITORED_ITEMS_REQUEST_EVENT_H
#define TRAVO_SESSION_CREATE_MONITORED_ITEMS_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/monitored_item_messages.h"

namespace travo {

// A CreateMonitoredItems from the channel to its session and on to the subscription it
// names, which answers the session.
class CreateMonitoredItemsRequestEvent_t
  : public ServiceRequestEventOf_t<CreateMonitoredItemsRequestEvent_t, ActorEventId_t::CreateMonitoredItemsRequest,
                                   &ActorEventHandler_t::OnCreateMonitoredItemsRequest, CreateMonitoredItemsRequest_t> {
public:
  CreateMonitoredItemsRequestEvent_t() {}
  ~CreateMonitoredItemsRequestEvent_t() override {}
};

}  // namespace travo

#endif
