#ifndef TRAVO_SESSION_CREATE_SESSION_EVENT_H
#define TRAVO_SESSION_CREATE_SESSION_EVENT_H

#include "services/service_request_event.h"
#include "types/session_messages.h"

namespace travo {

// A CreateSession from the channel that decoded it to the session director, which
// hands a copy to the new session; the session answers the channel.
class CreateSessionEvent_t
  : public ServiceRequestEventOf_t<CreateSessionEvent_t, ActorEventId_t::CreateSession,
                                   &ActorEventHandler_t::OnCreateSessionRequest, CreateSessionRequest_t> {
public:
  CreateSessionEvent_t() {}
  ~CreateSessionEvent_t() override {}
};

}  // namespace travo

#endif
