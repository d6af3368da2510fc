#ifndef TRAVO_TRANSPORT_CLOSE_CHANNEL_EVENT_H
#define TRAVO_TRANSPORT_CLOSE_CHANNEL_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The director evicts a channel to make room for a new one.
class CloseChannelEvent_t
    : public ActorEventOf_t<CloseChannelEvent_t, ActorEventId_t::CloseChannel, &ActorEventHandler_t::OnCloseChannel> {
};

}  // namespace travo

#endif
