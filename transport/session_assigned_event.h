#ifndef TRAVO_TRANSPORT_SESSION_ASSIGNED_EVENT_H
#define TRAVO_TRANSPORT_SESSION_ASSIGNED_EVENT_H

#include "core/actor_event.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// A channel gained its first session record: the director counts it among the
// channels that carry sessions.
class SessionAssignedEvent_t
    : public ChannelIdEventOf_t<SessionAssignedEvent_t, ActorEventId_t::SessionAssigned,
                                &ActorEventHandler_t::OnSessionAssignedToChannel> {
public:
  using ChannelIdEventOf_t::ChannelIdEventOf_t;
};

}  // namespace travo

#endif
