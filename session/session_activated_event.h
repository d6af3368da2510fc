#ifndef TRAVO_SESSION_SESSION_ACTIVATED_EVENT_H
#define TRAVO_SESSION_SESSION_ACTIVATED_EVENT_H

#include "session/session_notice_event.h"

namespace travo {

// A session accepted an activation on a channel other than the one it was on: that
// channel records it and from then on posts the session's requests to it. Refused
// activations send nothing, so that they mark no channel as carrying a session.
class SessionActivatedEvent_t
    : public SessionNoticeEventOf_t<SessionActivatedEvent_t, ActorEventId_t::SessionActivated,
                                    &ActorEventHandler_t::OnActivateSessionResult> {
public:
  SessionActivatedEvent_t() {}
  ~SessionActivatedEvent_t() override {}
};

}  // namespace travo

#endif
