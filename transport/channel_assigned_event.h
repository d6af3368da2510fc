/*
 * Carries a counted pointer to a channel as its payload and is dispatched to the receiving actor's
 * OnChannelAttached.
 */
#ifndef TRAVO_TRANSPORT_CHANNEL_ASSIGNED_EVENT_H
#define TRAVO_TRANSPORT_CHANNEL_ASSIGNED_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// The director attached a channel to the connection.
class ChannelAssignedEvent_t
    : public ActorPayloadEventOf_t<ChannelAssignedEvent_t, ActorEventId_t::ChannelAssigned,
                                   &ActorEventHandler_t::OnChannelAttached> {
public:
  using ActorPayloadEventOf_t::ActorPayloadEventOf_t;
  // The actor payload under the name this event gives it; being a reference, it lets a handler
  // change the held pointer itself.
  IntrusivePtr_t<IActiveObject_t>& Channel() { return Actor(); }
};

}  // namespace travo

#endif
