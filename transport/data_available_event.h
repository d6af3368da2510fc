#ifndef TRAVO_TRANSPORT_DATA_AVAILABLE_EVENT_H
#define TRAVO_TRANSPORT_DATA_AVAILABLE_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The socket has bytes to read; reported once each time the connection asks.
class DataAvailableEvent_t
    : public ActorEventOf_t<DataAvailableEvent_t, ActorEventId_t::DataAvailable,
                            &ActorEventHandler_t::OnDataAvailable> {
};

}  // namespace travo

#endif
