#ifndef TRAVO_SESSION_ACTIVATE_SESSION_EVENT_H
#define TRAVO_SESSION_ACTIVATE_SESSION_EVENT_H

#include "services/service_request_event.h"
#include "types/session_messages.h"

namespace travo {

// An ActivateSession from a channel to the session it names, or to the session director
// when the channel has no record of that session.
class ActivateSessionEvent_t
  : public ServiceRequestEventOf_t<ActivateSessionEvent_t, ActorEventId_t::ActivateSession,
                                   &ActorEventHandler_t::OnActivateSessionRequest, ActivateSessionRequest_t> {
public:
  ActivateSessionEvent_t() {}
  ~ActivateSessionEvent_t() override {}
};

}  // namespace travo

#endif
