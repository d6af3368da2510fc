#ifndef TRAVO_TRANSPORT_SESSION_REMOVED_EVENT_H
#define TRAVO_TRANSPORT_SESSION_REMOVED_EVENT_H

#include "core/actor_event.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// A channel lost its last session record: it becomes the newest candidate for
// eviction.
class SessionRemovedEvent_t
    : public ChannelIdEventOf_t<SessionRemovedEvent_t, ActorEventId_t::SessionRemoved,
                                &ActorEventHandler_t::OnSessionRemovedFromChannel> {
public:
  using ChannelIdEventOf_t::ChannelIdEventOf_t;
};

}  // namespace travo

#endif
