#ifndef TRAVO_SESSION_SESSION_CREATED_EVENT_H
#define TRAVO_SESSION_SESSION_CREATED_EVENT_H

#include "session/session_notice_event.h"

namespace travo {

// The session director made a session for a CreateSession that this channel delivered:
// the channel records it and routes the session's later requests to it.
class SessionCreatedEvent_t
    : public SessionNoticeEventOf_t<SessionCreatedEvent_t, ActorEventId_t::SessionCreated,
                                    &ActorEventHandler_t::OnCreateSessionResult> {
public:
  SessionCreatedEvent_t() {}
  ~SessionCreatedEvent_t() override {}
};

}  // namespace travo

#endif
