#ifndef TRAVO_SESSION_SESSION_CLOSED_EVENT_H
#define TRAVO_SESSION_SESSION_CLOSED_EVENT_H

#include "session/session_notice_event.h"

namespace travo {

// A session has closed: its director and its channel forget it.
class SessionClosedEvent_t
    : public SessionNoticeEventOf_t<SessionClosedEvent_t, ActorEventId_t::SessionClosed,
                                    &ActorEventHandler_t::OnRemoveSessionFromChannel> {
public:
  SessionClosedEvent_t() {}
  ~SessionClosedEvent_t() override {}
};

}  // namespace travo

#endif
