#ifndef TRAVO_PLATFORM_I_TCP_CONNECTION_CORE_H
#define TRAVO_PLATFORM_I_TCP_CONNECTION_CORE_H

#include <cstdint>

#include "platform/i_ip_endpoint.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// The server's side of one accepted TCP connection: what the platform connection
// tells the core. The transport implements it; it lives here because the platform
// connection calls it and the platform depends on nothing above it.
//
// The platform calls DataAvailable, NetworkReady and Error from its network loop (the
// network thread, or its relief) while it holds its own connection lock; each only posts
// an event to the connection actor and returns Good, BadOutOfMemory when the event
// cannot be made, or BadUnexpectedError when no actor is attached.
class ITcpConnectionCore_t : public IRefCount_t {
public:
  ~ITcpConnectionCore_t() override {}
  // Not used by the platform; answers an endpoint without an address.
  virtual IntrusivePtr_t<IPEndpoint_t> GetEndpoint() = 0;
  // Not used by the platform; answers 0.
  virtual int32_t GetIdentifier() = 0;
  // BadNotSupported: connections are opened by accepting only.
  virtual Status_t PlatformOpened() = 0;
  virtual Status_t Closed() = 0;
  virtual Status_t Error(Status_t status) = 0;
  virtual Status_t Close() = 0;
  virtual Status_t DataAvailable() = 0;
  virtual Status_t NetworkReady() = 0;
};

}  // namespace travo

#endif
