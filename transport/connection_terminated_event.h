/*
 * Carries the closed connection's actor to the connection director. Connection() is the base's
 * Actor() under another name, and the director uses the pointer it holds only as a key to find its
 * own entry.
 */
#ifndef TRAVO_TRANSPORT_CONNECTION_TERMINATED_EVENT_H
#define TRAVO_TRANSPORT_CONNECTION_TERMINATED_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// The connection actor that has closed, to the connection director.
class ConnectionTerminatedEvent_t
    : public ActorPayloadEventOf_t<ConnectionTerminatedEvent_t, ActorEventId_t::ConnectionTerminated,
                                   &ActorEventHandler_t::OnConnectionTerminated> {
public:
  using ActorPayloadEventOf_t::ActorPayloadEventOf_t;
  IntrusivePtr_t<IActiveObject_t>& Connection() { return Actor(); }
};

}  // namespace travo

#endif
