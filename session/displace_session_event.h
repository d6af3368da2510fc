#ifndef TRAVO_SESSION_DISPLACE_SESSION_EVENT_H
#define TRAVO_SESSION_DISPLACE_SESSION_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The director, at the session limit, asks a session it has not heard activated to
// close and make room for a new one. The session decides: one that has been activated
// meanwhile stays, and the director learns so from its notice of the activation.
class DisplaceSessionEvent_t : public ActorEventOf_t<DisplaceSessionEvent_t, ActorEventId_t::DisplaceSession,
                                                     &ActorEventHandler_t::OnDisplaceSession> {
};

}  // namespace travo

#endif
