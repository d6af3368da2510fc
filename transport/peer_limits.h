#ifndef TRAVO_TRANSPORT_PEER_LIMITS_H
#define TRAVO_TRANSPORT_PEER_LIMITS_H

#include <cstdint>

namespace travo {

// What a client's Hello allows the server to send it: the largest chunk (the negotiated
// send buffer size), and the largest response body and the most chunks of one response
// (0 for either: no limit).
struct PeerLimits_t {
  uint32_t sendBufferSize = 0;
  uint32_t maxMessageSize = 0;
  uint32_t maxChunkCount = 0;
};

}  // namespace travo

#endif
