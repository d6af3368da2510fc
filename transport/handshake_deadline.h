#ifndef TRAVO_TRANSPORT_HANDSHAKE_DEADLINE_H
#define TRAVO_TRANSPORT_HANDSHAKE_DEADLINE_H

#include <cstdint>

namespace travo {

class ServerConfiguration_t;

// The longest a handshake may take: from a connection's start to its channel's
// OpenSecureChannel, and from a channel's creation to its opening.
constexpr uint32_t kMaxHandshakeMilliseconds = 10000;

// The time a new connection has for its Hello and the OpenSecureChannel after it, and a
// new channel for its OpenSecureChannel: the Hello time-out, but never more than
// kMaxHandshakeMilliseconds. It is counted from the start and bytes that trickle in do
// not extend it, or a few slow peers could hold every connection slot for good.
uint32_t HandshakeDeadline(ServerConfiguration_t& configuration);

}  // namespace travo

#endif
