#ifndef TRAVO_TRANSPORT_NETWORK_READY_EVENT_H
#define TRAVO_TRANSPORT_NETWORK_READY_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The socket takes bytes again after a send that would have blocked.
class NetworkReadyEvent_t
    : public ActorEventOf_t<NetworkReadyEvent_t, ActorEventId_t::NetworkReady, &ActorEventHandler_t::OnNetworkReady> {
};

}  // namespace travo

#endif
