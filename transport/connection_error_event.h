#ifndef TRAVO_TRANSPORT_CONNECTION_ERROR_EVENT_H
#define TRAVO_TRANSPORT_CONNECTION_ERROR_EVENT_H

#include "core/actor_event.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// The platform found the socket in error.
class ConnectionErrorEvent_t
    : public StatusEventOf_t<ConnectionErrorEvent_t, ActorEventId_t::ConnectionError, &ActorEventHandler_t::OnError> {
public:
  using StatusEventOf_t::StatusEventOf_t;
};

}  // namespace travo

#endif
