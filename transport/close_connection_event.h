#ifndef TRAVO_TRANSPORT_CLOSE_CONNECTION_EVENT_H
#define TRAVO_TRANSPORT_CLOSE_CONNECTION_EVENT_H

#include "core/actor_event.h"

namespace travo {

// Close the connection without an Error: asked by the platform side, or by the secure
// channel when it has closed.
class CloseConnectionEvent_t
    : public ActorEventOf_t<CloseConnectionEvent_t, ActorEventId_t::CloseConnection, &ActorEventHandler_t::OnClose> {
};

}  // namespace travo

#endif
