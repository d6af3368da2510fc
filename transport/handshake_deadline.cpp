/*
 * Caps the configured Hello time-out at kMaxHandshakeMilliseconds: 30000 becomes 10000, while 5000
 * stays as it is.
 */
#include "transport/handshake_deadline.h"

#include "core/server_configuration.h"

namespace travo {

uint32_t HandshakeDeadline(ServerConfiguration_t& configuration)
{
  uint32_t helloTimeout = configuration.GetTcpHelloTimeout();
  return helloTimeout < kMaxHandshakeMilliseconds ? helloTimeout : kMaxHandshakeMilliseconds;
}

}  // namespace travo
