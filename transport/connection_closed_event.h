#ifndef TRAVO_TRANSPORT_CONNECTION_CLOSED_EVENT_H
#define TRAVO_TRANSPORT_CONNECTION_CLOSED_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The platform has closed the socket itself.
class ConnectionClosedEvent_t
    : public ActorEventOf_t<ConnectionClosedEvent_t, ActorEventId_t::ConnectionClosed, &ActorEventHandler_t::OnClosed> {
};

}  // namespace travo

#endif
