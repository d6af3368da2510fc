#ifndef TRAVO_TRANSPORT_ACKNOWLEDGE_HELLO_EVENT_H
#define TRAVO_TRANSPORT_ACKNOWLEDGE_HELLO_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The connection director to a connection whose whole Hello it has heard of: the
// connection has a place of the limit now, and answers its Hello.
class AcknowledgeHelloEvent_t : public ActorEventOf_t<AcknowledgeHelloEvent_t, ActorEventId_t::AcknowledgeHello,
                                                      &ActorEventHandler_t::OnAcknowledgeHello> {
};

}  // namespace travo

#endif
