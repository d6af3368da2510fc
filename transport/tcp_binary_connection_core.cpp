// The side of a TCP connection that the platform talks to.
#include <new>

#include "core/post_event.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "transport/close_connection_event.h"
#include "transport/connection_closed_event.h"
#include "transport/connection_error_event.h"
#include "transport/data_available_event.h"
#include "transport/network_ready_event.h"
#include "transport/tcp_binary_connection.h"
#include "types/string.h"

namespace travo {

namespace {

// An endpoint without an address: the peer's address is not kept.
class DummyIPEndpoint_t : public IPEndpoint_t, public Allocatable_t {
public:
  uint32_t GetAddressValue() const override { return 0; }
  // The text is a null pointer, not an empty string, so a caller has to test it before use.
  IntrusivePtr_t<String_t> GetAddressText() const override { return IntrusivePtr_t<String_t>(); }
};

}  // namespace

TcpBinaryConnection_t::ConnectionCore_t::ConnectionCore_t() {}

TcpBinaryConnection_t::ConnectionCore_t::~ConnectionCore_t() {}

Status_t TcpBinaryConnection_t::ConnectionCore_t::Initialise(const IntrusivePtr_t<TcpBinaryConnection_t>& connection,
                                                             const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform)
{
  // The connection holds this object through core_ while this member points back, so the two keep
  // each other alive until the connection lets go of its core.
  connection_ = connection;
  platform_ = platform;
  if (!platform_.is_set()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::ConnectionCore_t::Initialise", BadUnexpectedError);
  }
  // Both members are set by now because reports may arrive on the network thread once the listener
  // is registered. Registering comes before the request, so the first data report finds a
  // listener.
  platform_->SetConnectionCore(IntrusivePtr_t<ITcpConnectionCore_t>(this));
  platform_->RequestDataAvailableNotification();
  return Status_t();
}

IntrusivePtr_t<IPEndpoint_t> TcpBinaryConnection_t::ConnectionCore_t::GetEndpoint()
{
  // Made once, on first use, and kept for the life of the process.
  static IntrusivePtr_t<IPEndpoint_t> endpoint(new (std::nothrow) SafeRefCount_t<DummyIPEndpoint_t>(), true);
  // Null if the allocation on the first call failed, since the static is initialised only once.
  return endpoint;
}

Status_t TcpBinaryConnection_t::ConnectionCore_t::PlatformOpened()
{
  return TRAVO_REPORT("travo::TcpBinaryConnection_t::ConnectionCore_t::PlatformOpened", BadNotSupported);
}

// Takes ownership of the event. The callers pass the result of a non-throwing new unchecked, and
// the null test here turns a failed allocation into BadOutOfMemory for all of them.
template <typename E>
Status_t TcpBinaryConnection_t::ConnectionCore_t::PostToConnection(E* created)
{
  ScopedPtr_t<E> event(created);
  if (!event.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::ConnectionCore_t::Post", BadOutOfMemory);
  // On this return the scoped pointer still owns the event and deletes it.
  if (!connection_.is_set()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::ConnectionCore_t::Post", BadUnexpectedError);
  }
  PostEvent(connection_.get(), event);
  return Status_t();
}

Status_t TcpBinaryConnection_t::ConnectionCore_t::Closed()
{
  return PostToConnection(new (std::nothrow) ConnectionClosedEvent_t());
}

Status_t TcpBinaryConnection_t::ConnectionCore_t::Error(Status_t status)
{
  return PostToConnection(new (std::nothrow) ConnectionErrorEvent_t(status));
}

// Only queues the request: the socket stays open until the connection handles the event on its
// worker. Abort is the call that closes the platform connection directly.
Status_t TcpBinaryConnection_t::ConnectionCore_t::Close()
{
  return PostToConnection(new (std::nothrow) CloseConnectionEvent_t());
}

Status_t TcpBinaryConnection_t::ConnectionCore_t::DataAvailable()
{
  // The event carries no bytes; the connection fetches them later through Receive.
  return PostToConnection(new (std::nothrow) DataAvailableEvent_t());
}

Status_t TcpBinaryConnection_t::ConnectionCore_t::NetworkReady()
{
  return PostToConnection(new (std::nothrow) NetworkReadyEvent_t());
}

Status_t TcpBinaryConnection_t::ConnectionCore_t::Receive(IBuffer_t& buffer)
{
  if (!platform_.is_set()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::ConnectionCore_t::Receive", BadUnexpectedError);
  }
  return platform_->Receive(buffer);
}

Status_t TcpBinaryConnection_t::ConnectionCore_t::Abort()
{
  if (!platform_.is_set()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::ConnectionCore_t::Abort", BadUnexpectedError);
  }
  // The reference is kept after closing; ReleasePlatform drops it separately.
  return platform_->Close();
}

void TcpBinaryConnection_t::ConnectionCore_t::RequestDataAvailable()
{
  // With no status to return, a missing platform is only traced.
  if (!platform_.is_set()) {
    Trace(2, "Null pointer was unexpected");
    return;
  }
  platform_->RequestDataAvailableNotification();
}

// Does not close the socket. Afterwards Receive and Abort return BadUnexpectedError, while reports
// can still be posted because connection_ stays set.
void TcpBinaryConnection_t::ConnectionCore_t::ReleasePlatform() { platform_.reset(); }

}  // namespace travo
