#ifndef TRAVO_SESSION_SET_TRIGGERING_REQUEST_EVENT_H
#define TRAVO_SESSION_SET_TRIGGERING_REQUEST_EVENT_H

#include "services/service_request_event.h"
#include "types/monitored_item_messages.h"

namespace travo {

// A SetTriggering from the channel to its session and on to the subscription it names,
// which answers the session.
class SetTriggeringRequestEvent_t
  : public ServiceRequestEventOf_t<SetTriggeringRequestEvent_t, ActorEventId_t::SetTriggeringRequest,
                                   &ActorEventHandler_t::OnSetTriggeringRequest, SetTriggeringRequest_t> {
public:
  SetTriggeringRequestEvent_t() {}
  ~SetTriggeringRequestEvent_t() override {}
};

}  // namespace travo

#endif
