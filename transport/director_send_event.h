#ifndef TRAVO_TRANSPORT_DIRECTOR_SEND_EVENT_H
#define TRAVO_TRANSPORT_DIRECTOR_SEND_EVENT_H

#include "core/actor_event.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// The channel director has the connection send a UA TCP Error with the status and
// close.
class DirectorSendEvent_t
    : public StatusEventOf_t<DirectorSendEvent_t, ActorEventId_t::DirectorSend, &ActorEventHandler_t::OnSendAndClose> {
public:
  using StatusEventOf_t::StatusEventOf_t;
};

}  // namespace travo

#endif
