#ifndef TRAVO_SESSION_SESSION_ACTIVATED_EVENT_H
#define TRAVO_SESSION_SESSION_ACTIVATED_EVENT_H

#include "session/session_notice_event.h"

namespace travo {

// An ActivateSession reached the director through a channel that had no record of the
// session: the channel records it, also when the activation is then refused.
class SessionActivatedEvent_t
    : public SessionNoticeEventOf_t<SessionActivatedEvent_t, ActorEventId_t::SessionActivated,
                                    &ActorEventHandler_t::OnActivateSessionResult> {
public:
  SessionActivatedEvent_t() {}
  ~SessionActivatedEvent_t() override {}
};

}  // namespace travo

#endif
