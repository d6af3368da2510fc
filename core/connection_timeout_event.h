#ifndef TRAVO_CORE_CONNECTION_TIMEOUT_EVENT_H
#define TRAVO_CORE_CONNECTION_TIMEOUT_EVENT_H

#include "core/actor_event.h"

namespace travo {

// A time-out timer of a connection, a secure channel or a session fell due.
// Posted by a timer adapter; it carries nothing.
class ConnectionTimeoutEvent_t
    : public ActorEventOf_t<ConnectionTimeoutEvent_t, ActorEventId_t::ConnectionTimeout, &ActorEventHandler_t::OnTimeout> {
public:
  ConnectionTimeoutEvent_t() {}
  ~ConnectionTimeoutEvent_t() override {}
};

}  // namespace travo

#endif
