#ifndef TRAVO_TRANSPORT_CHANNEL_SEND_EVENT_H
#define TRAVO_TRANSPORT_CHANNEL_SEND_EVENT_H

#include "core/actor_event.h"
#include "transport/transport_event_shapes.h"

namespace travo {

// The connection's secure channel has it send a UA TCP Error with the status and close.
class ChannelSendEvent_t
    : public StatusEventOf_t<ChannelSendEvent_t, ActorEventId_t::ChannelSend, &ActorEventHandler_t::OnCloseConnection> {
public:
  using StatusEventOf_t::StatusEventOf_t;
};

}  // namespace travo

#endif
