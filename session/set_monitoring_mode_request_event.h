#ifndef TRAVO_SESSION_SET_MONITORING_MODE_REQUEST_EVENT_H
#define TRAVO_SESSION_SET_MONITORING_MODE_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/monitored_item_messages.h"

namespace travo {

// A SetMonitoringMode from the channel to its session and on to the subscription it
// names, which answers the session.
class SetMonitoringModeRequestEvent_t
  : public ServiceRequestEventOf_t<SetMonitoringModeRequestEvent_t, ActorEventId_t::SetMonitoringModeRequest,
                                   &ActorEventHandler_t::OnSetMonitoringModeRequest, SetMonitoringModeRequest_t> {
public:
  SetMonitoringModeRequestEvent_t() {}
  ~SetMonitoringModeRequestEvent_t() override {}
};

}  // namespace travo

#endif
