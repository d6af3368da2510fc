#include "platform/tcp_connection_platform.h"

#include <new>

#include "encoding/i_buffer.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/string.h"

namespace travo {

uint32_t TcpConnectionPlatform_t::DummyIPEndpoint_t::GetAddressValue() const { return 0; }

IntrusivePtr_t<String_t> TcpConnectionPlatform_t::DummyIPEndpoint_t::GetAddressText() const
{
  return IntrusivePtr_t<String_t>();
}

TcpConnectionPlatform_t::TcpConnectionPlatform_t()
  : socket_(kInvalidSocket), dataWanted_(false), closed_(false), socketOwned_(false), detached_(false)
{
}

TcpConnectionPlatform_t::~TcpConnectionPlatform_t()
{
  if (!socketOwned_) return;
  if (descriptors_.is_set()) descriptors_->Remove(socket_);
  if (!closeQueue_.is_set()) {
    SocketClose(socket_);
    return;
  }
  // Should the queue refuse, the socket is left open: closing it here, off the network
  // thread, could close a number the loop's current wait still names.
  closeQueue_->Add(socket_);
}

Status_t TcpConnectionPlatform_t::Initialise(SocketHandle_t socket, IntrusivePtr_t<FileDescriptors_t>& descriptors,
                                            IntrusivePtr_t<SocketCloseQueue_t> closeQueue)
{
  socket_ = socket;
  socketOwned_ = socket != kInvalidSocket;
  descriptors_ = descriptors;
  closeQueue_ = closeQueue;
  dataWanted_.store(true);
  return lock_.Initialise();
}

IntrusivePtr_t<IPEndpoint_t> TcpConnectionPlatform_t::GetRemoteEndpoint()
{
  static IntrusivePtr_t<IPEndpoint_t> endpoint(new (std::nothrow) SafeRefCount_t<DummyIPEndpoint_t>(), true);
  return endpoint;
}

void TcpConnectionPlatform_t::SetConnectionCore(IntrusivePtr_t<ITcpConnectionCore_t> core)
{
  ScopedLock_t guard(lock_);
  if (!core_.is_set() && !detached_) core_.swap(core);
}

Status_t TcpConnectionPlatform_t::Close()
{
  IntrusivePtr_t<ITcpConnectionCore_t> released;  // let go after the lock
  ScopedLock_t guard(lock_);
  if (closed_) return Status_t();
  closed_ = true;
  detached_ = true;
  released.swap(core_);
  if (!socketOwned_) return Status_t();
  if (descriptors_.is_set()) descriptors_->Remove(socket_);
  if (!closeQueue_.is_set()) {
    SocketClose(socket_);
    socketOwned_ = false;
    return Status_t();
  }
  Status_t status = closeQueue_->Add(socket_);
  if (status.IsGood()) socketOwned_ = false;
  return status;
}

Status_t TcpConnectionPlatform_t::Send(IntrusivePtr_t<IBuffer_t> buffer)
{
  ScopedLock_t guard(lock_);
  if (!buffer.is_set() || buffer->UnreadCount() == 0) return GoodCallAgain;
  if (closed_) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadConnectionClosed);
  // A buffer of several blocks is sent block by block, never beyond the block at hand.
  while (buffer->UnreadCount() > 0) {
    uint32_t length = buffer->ContiguousUnreadCount();
    if (length > buffer->UnreadCount()) length = buffer->UnreadCount();
    const uint8_t* data = buffer->ReadAddress();
    if (length == 0 || data == nullptr) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadInternalError);
    uint32_t sent = 0;
    SocketResult_t result = SocketSend(socket_, data, length, sent);
    if (result == SocketResult_t::WouldBlock) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadWouldBlock);
    if (result == SocketResult_t::Closed) {
      return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadConnectionClosed);
    }
    buffer->IncrementReadIndex(sent);
    if (sent < length) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadWouldBlock);
  }
  return GoodCallAgain;
}

Status_t TcpConnectionPlatform_t::Receive(IBuffer_t& buffer)
{
  ScopedLock_t guard(lock_);
  if (closed_) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Receive", BadConnectionClosed);
  uint32_t total = 0;
  while (buffer.SpaceRemaining() > 0) {
    uint32_t length = buffer.ContiguousSpaceRemaining();
    if (length > buffer.SpaceRemaining()) length = buffer.SpaceRemaining();
    uint8_t* destination = buffer.WriteAddress();
    if (length == 0 || destination == nullptr) {
      return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Receive", BadInternalError);
    }
    uint32_t received = 0;
    SocketResult_t result = SocketReceive(socket_, destination, length, received);
    if (result == SocketResult_t::Closed) {
      // Bytes already taken go to the core first; the next read finds the end.
      if (total > 0) break;
      return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Receive", BadConnectionClosed);
    }
    if (result == SocketResult_t::WouldBlock) {
      if (total == 0) WantData();
      break;
    }
    buffer.IncrementWriteIndex(received);
    total += received;
    if (received < length) break;
  }
  return buffer.SpaceRemaining() == 0 ? Status_t(GoodCallAgain) : Status_t();
}

// Bytes that already wait (a client with several requests out) are reported at once:
// handing the socket to the network thread's wait and back would cost a wake-up of two
// threads per message. Should the report fail, the network thread makes it later.
void TcpConnectionPlatform_t::RequestDataAvailableNotification()
{
  ScopedLock_t guard(lock_);
  if (!closed_ && core_.is_set() && !dataWanted_.load() && SocketReadable(socket_)) {
    if (core_->DataAvailable().IsGood()) return;
  }
  WantData();
}

// The socket is polled for reading only while the core wants data: a readable socket
// that nobody reads yet would otherwise end every wait of the network thread at once.
// Flag and watch change together under the lock, so a request from a worker can never
// be lost between the network thread's report and its removal of the watch.
void TcpConnectionPlatform_t::WantData()
{
  ScopedLock_t guard(lock_);
  if (dataWanted_.exchange(true)) return;
  if (!closed_ && descriptors_.is_set()) descriptors_->AddToReadSet(socket_);
}

void TcpConnectionPlatform_t::RequestNetworkReadyNotification()
{
  ScopedLock_t guard(lock_);
  // After Close the number may already name another client's socket.
  if (closed_ || !descriptors_.is_set()) return;
  descriptors_->AddToWriteSet(socket_);
}

Status_t TcpConnectionPlatform_t::DataAvailable()
{
  ScopedLock_t guard(lock_);
  if (!core_.is_set()) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::DataAvailable", BadInvalidState);
  bool wanted = dataWanted_.exchange(false);
  if (descriptors_.is_set()) descriptors_->RemoveFromReadSet(socket_);
  if (!wanted) return Status_t();
  return core_->DataAvailable();
}

Status_t TcpConnectionPlatform_t::NetworkReady()
{
  ScopedLock_t guard(lock_);
  if (!core_.is_set()) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::NetworkReady", BadInvalidState);
  return core_->NetworkReady();
}

Status_t TcpConnectionPlatform_t::Error(Status_t status)
{
  ScopedLock_t guard(lock_);
  if (!core_.is_set()) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Error", BadInvalidState);
  return core_->Error(status);
}

void TcpConnectionPlatform_t::ClearConnectionCore()
{
  IntrusivePtr_t<ITcpConnectionCore_t> released;  // let go after the lock
  ScopedLock_t guard(lock_);
  detached_ = true;
  released.swap(core_);
}

void TcpConnectionPlatform_t::CloseByLoop()
{
  IntrusivePtr_t<ITcpConnectionCore_t> released;  // let go after the lock
  ScopedLock_t guard(lock_);
  closed_ = true;
  detached_ = true;
  released.swap(core_);
  if (!socketOwned_) return;
  if (descriptors_.is_set()) descriptors_->Remove(socket_);
  SocketClose(socket_);
  socketOwned_ = false;
}

}  // namespace travo
