#ifndef TRAVO_SESSION_MODIFY_MONITORED_ITEMS_REQUEST_EVENT_H
#define TRAVO_SESSION_MODIFY_MONITORED_ITEMS_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/monitored_item_messages.h"

namespace travo {

// A ModifyMonitoredItems from the channel to its session and on to the subscription it
// names, which answers the session.
class ModifyMonitoredItemsRequestEvent_t
  : public ServiceRequestEventOf_t<ModifyMonitoredItemsRequestEvent_t, ActorEventId_t::ModifyMonitoredItemsRequest,
                                   &ActorEventHandler_t::OnModifyMonitoredItemsRequest, ModifyMonitoredItemsRequest_t> {
public:
  ModifyMonitoredItemsRequestEvent_t() {}
  ~ModifyMonitoredItemsRequestEvent_t() override {}
};

}  // namespace travo

#endif
