#ifndef TRAVO_SESSION_DELETE_MONITORED_ITEMS_REQUEST_EVENT_H
#define TRAVO_SESSION_DELETE_MONITORED_ITEMS_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/monitored_item_messages.h"

namespace travo {

// A DeleteMonitoredItems from the channel to its session and on to the subscription it
// names, which answers the session.
class DeleteMonitoredItemsRequestEvent_t
  : public ServiceRequestEventOf_t<DeleteMonitoredItemsRequestEvent_t, ActorEventId_t::DeleteMonitoredItemsRequest,
                                   &ActorEventHandler_t::OnDeleteMonitoredItemsRequest, DeleteMonitoredItemsRequest_t> {
public:
  DeleteMonitoredItemsRequestEvent_t() {}
  ~DeleteMonitoredItemsRequestEvent_t() override {}
};

}  // namespace travo

#endif
