#ifndef TRAVO_TRANSPORT_CHANNEL_CLOSED_EVENT_H
#define TRAVO_TRANSPORT_CHANNEL_CLOSED_EVENT_H

#include "core/actor_event.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// A channel has closed: to its connection, the director and every session it carried.
class ChannelClosedEvent_t
    : public ChannelIdEventOf_t<ChannelClosedEvent_t, ActorEventId_t::ChannelClosed,
                                &ActorEventHandler_t::OnChannelClosed> {
public:
  using ChannelIdEventOf_t::ChannelIdEventOf_t;
};

}  // namespace travo

#endif
