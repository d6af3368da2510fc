#ifndef TRAVO_PLATFORM_I_NETWORK_LOOP_CORE_H
#define TRAVO_PLATFORM_I_NETWORK_LOOP_CORE_H

#include <cstdint>

#include "platform/i_tcp_connection_platform.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// What the network loop needs of the server it serves: its settings, its verdict on a
// peer, and a home for each accepted connection. The host answers from the server
// core's configuration; the platform knows nothing of the core.
struct NetworkLoopSettings_t {
  uint32_t period = 0;          // the timer period in milliseconds
  uint32_t port = 0;            // the TCP port to listen on
  uint32_t maxConnections = 0;  // the connections the server admits at once
};

class INetworkLoopCore_t {
public:
  virtual ~INetworkLoopCore_t() {}
  // A bad status ends the loop before it listens.
  virtual Status_t GetLoopSettings(NetworkLoopSettings_t& settings) = 0;
  // Whether a client from this IPv4 address (network byte order) may stay. A bad
  // status means the server has no configuration any more and ends the loop.
  virtual Status_t IsPeerAdmitted(const uint8_t (&address)[4], bool& admitted) = 0;
  // Takes a new connection. On a bad status the loop closes the socket.
  virtual Status_t NewConnection(IntrusivePtr_t<ITcpConnectionPlatform_t> connection) = 0;
};

}  // namespace travo

#endif
