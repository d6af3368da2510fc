#ifndef TRAVO_PLATFORM_I_TCP_CONNECTION_PLATFORM_H
#define TRAVO_PLATFORM_I_TCP_CONNECTION_PLATFORM_H

#include <cstdint>

#include "platform/i_ip_endpoint.h"
#include "platform/i_tcp_connection_core.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class IBuffer_t;

// The platform's side of one accepted TCP connection, used by the core on the
// thread-pool workers. Nothing here blocks: a socket that cannot take or give bytes
// now answers with a status, and the platform reports later readiness to the
// attached ITcpConnectionCore_t.
class ITcpConnectionPlatform_t : public IRefCount_t {
public:
  ~ITcpConnectionPlatform_t() override {}
  virtual IntrusivePtr_t<IPEndpoint_t> GetRemoteEndpoint() = 0;
  // Attaches the core side when none is attached; a second call is ignored.
  virtual void SetConnectionCore(IntrusivePtr_t<ITcpConnectionCore_t> core) = 0;
  // Detaches the core side (no report follows) and has the socket closed by the
  // network thread; BadOutOfMemory when the close cannot be queued.
  virtual Status_t Close() = 0;
  // Writes the buffer's unread bytes from its read position and advances it by what
  // the socket took. GoodCallAgain: all gone (also for a null or empty buffer);
  // BadWouldBlock: some are left; BadUnexpectedError: any other socket error.
  virtual Status_t Send(IntrusivePtr_t<IBuffer_t> buffer) = 0;
  // Writes the buffers in order, as Send writes each, with as few socket calls as it
  // takes; done counts the buffers wholly gone. GoodCallAgain: all gone; BadWouldBlock:
  // buffers[done] has bytes left; BadUnexpectedError: any other socket error.
  virtual Status_t SendMany(IntrusivePtr_t<IBuffer_t>* buffers, uint32_t count, uint32_t& done) = 0;
  // Reads into the buffer's free space and advances its write position.
  // GoodCallAgain: the buffer is full; Good: fewer bytes, or none for now (the data
  // notification is then armed again); BadConnectionClosed: the peer has closed;
  // BadUnexpectedError: any other socket error.
  virtual Status_t Receive(IBuffer_t& buffer) = 0;
  // One-shot: the next readable socket is reported once to DataAvailable.
  virtual void RequestDataAvailableNotification() = 0;
  // The next writable socket is reported once to NetworkReady.
  virtual void RequestNetworkReadyNotification() = 0;
};

}  // namespace travo

#endif
