#ifndef TRAVO_TRANSPORT_HELLO_RECEIVED_EVENT_H
#define TRAVO_TRANSPORT_HELLO_RECEIVED_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// A connection has received its whole Hello, to the connection director: it leaves the
// waiting connections and asks for one of the limit's places.
class HelloReceivedEvent_t
    : public ActorPayloadEventOf_t<HelloReceivedEvent_t, ActorEventId_t::HelloReceived,
                                   &ActorEventHandler_t::OnHelloReceived> {
public:
  using ActorPayloadEventOf_t::ActorPayloadEventOf_t;
  IntrusivePtr_t<IActiveObject_t>& Connection() { return Actor(); }
};

}  // namespace travo

#endif
