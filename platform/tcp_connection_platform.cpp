#include "platform/tcp_connection_platform.h"

#include <atomic>
#include <new>

#include "encoding/i_buffer.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/string.h"

namespace travo {

IntrusivePtr_t<String_t> TcpConnectionPlatform_t::PeerEndpoint_t::GetAddressText() const
{
  return IntrusivePtr_t<String_t>();
}

TcpConnectionPlatform_t::TcpConnectionPlatform_t()
  : socket_(kInvalidSocket),
    peerAddress_(0),
    dataWanted_(false),
    readable_(true),
    writable_(true),
    readyWanted_(false),
    closed_(false),
    socketOwned_(false),
    detached_(false),
    state_(0)
{
}

TcpConnectionPlatform_t::~TcpConnectionPlatform_t()
{
  if (!socketOwned_) return;
  if (!closeQueue_.is_set()) {
    SocketClose(socket_);
    return;
  }
  // Should the queue refuse, the socket is left open: closing it here, off the network
  // thread, could close a number the loop's current wait still names.
  closeQueue_->Add(socket_);
}

// Until a receive finds the socket empty, bytes may wait that came before the loop
// watched it: the socket starts readable (and writable), at the cost of one empty read.
Status_t TcpConnectionPlatform_t::Initialise(SocketHandle_t socket, IntrusivePtr_t<SocketCloseQueue_t> closeQueue,
                                             const uint8_t (&peerAddress)[4])
{
  socket_ = socket;
  peerAddress_ = uint32_t(peerAddress[0]) << 24 | uint32_t(peerAddress[1]) << 16 | uint32_t(peerAddress[2]) << 8 |
                 uint32_t(peerAddress[3]);
  socketOwned_ = socket != kInvalidSocket;
  closeQueue_ = closeQueue;
  dataWanted_.store(true);
  return lock_.Initialise();
}

// Null when it cannot be made.
IntrusivePtr_t<IPEndpoint_t> TcpConnectionPlatform_t::GetRemoteEndpoint()
{
  IntrusivePtr_t<PeerEndpoint_t> endpoint(new (std::nothrow) SafeRefCount_t<PeerEndpoint_t>(), true);
  if (endpoint.is_set()) endpoint->SetAddressValue(peerAddress_);
  return IntrusivePtr_t<IPEndpoint_t>(endpoint.get());
}

void TcpConnectionPlatform_t::SetConnectionCore(IntrusivePtr_t<ITcpConnectionCore_t> core)
{
  Guard_t guard(*this);
  if (!core_.is_set() && !detached_) core_.swap(core);
}

Status_t TcpConnectionPlatform_t::Close()
{
  IntrusivePtr_t<ITcpConnectionCore_t> released;  // let go after the lock
  Guard_t guard(*this);
  if (closed_) return Status_t();
  closed_ = true;
  detached_ = true;
  released.swap(core_);
  if (!socketOwned_) return Status_t();
  if (!closeQueue_.is_set()) {
    SocketClose(socket_);
    socketOwned_ = false;
    return Status_t();
  }
  Status_t status = closeQueue_->Add(socket_);
  if (status.IsGood()) socketOwned_ = false;
  return status;
}

namespace {

// The first of the buffers from `from` on with bytes left; count when none has.
uint32_t FirstUnsent(const IntrusivePtr_t<IBuffer_t>* buffers, uint32_t count, uint32_t from)
{
  while (from < count && (!buffers[from].is_set() || buffers[from]->UnreadCount() == 0)) ++from;
  return from;
}

}  // namespace

Status_t TcpConnectionPlatform_t::Send(IntrusivePtr_t<IBuffer_t> buffer)
{
  uint32_t done = 0;
  return SendMany(&buffer, 1, done);
}

Status_t TcpConnectionPlatform_t::SendMany(IntrusivePtr_t<IBuffer_t>* buffers, uint32_t count, uint32_t& done)
{
  done = 0;
  Guard_t guard(*this);
  for (;;) {
    done = FirstUnsent(buffers, count, done);
    if (done == count) return Status_t(GoodCallAgain);
    if (closed_) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadConnectionClosed);
    // A buffer of several blocks ends the call with its first block: its next block
    // comes first in the next call.
    SocketSpan_t spans[kMostSocketSpans];
    uint32_t spanCount = 0;
    uint64_t total = 0;
    for (uint32_t i = done; i < count && spanCount < kMostSocketSpans && total < kMostBytesPerCall; ++i) {
      IBuffer_t* buffer = buffers[i].get();
      uint32_t unread = buffer == nullptr ? 0 : buffer->UnreadCount();
      if (unread == 0) continue;
      uint32_t length = buffer->ContiguousUnreadCount();
      if (length > unread) length = unread;
      const uint8_t* data = buffer->ReadAddress();
      if (length == 0 || data == nullptr) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadInternalError);
      spans[spanCount].data = data;
      spans[spanCount].length = length;
      ++spanCount;
      total += length;
      if (length < unread) break;
    }
    uint32_t sent = 0;
    SocketResult_t result = SocketSendSpans(socket_, spans, spanCount, sent);
    if (result == SocketResult_t::Closed) {
      return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadConnectionClosed);
    }
    // The bytes taken go to the buffers in the order they were given.
    uint32_t left = sent;
    for (uint32_t i = done; left > 0 && i < count; ++i) {
      IBuffer_t* buffer = buffers[i].get();
      if (buffer == nullptr) continue;
      uint32_t take = buffer->UnreadCount();
      if (take > buffer->ContiguousUnreadCount()) take = buffer->ContiguousUnreadCount();
      if (take > left) take = left;
      buffer->IncrementReadIndex(take);
      left -= take;
    }
    // Full: the loop hears when room comes back (a short send promises that too).
    if (result == SocketResult_t::WouldBlock || sent < total) {
      writable_ = false;
      done = FirstUnsent(buffers, count, done);
      return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Send", BadWouldBlock);
    }
  }
}

// Reads what the socket holds, up to the buffer's space, in as few calls as it takes: a
// read that comes back short has emptied the socket, and the loop hears of the next bytes.
Status_t TcpConnectionPlatform_t::Receive(IBuffer_t& buffer)
{
  Guard_t guard(*this);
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
      readable_ = false;
      if (total == 0) dataWanted_.store(true);
      break;
    }
    buffer.IncrementWriteIndex(received);
    total += received;
    if (received < length) {
      readable_ = false;
      break;
    }
  }
  return buffer.SpaceRemaining() == 0 ? Status_t(GoodCallAgain) : Status_t();
}

// Bytes that already wait (a client with several requests out) are reported at once, on
// the asking worker: handing the socket to the network thread and back would cost a
// wake-up of two threads per message. Should the report fail, the next bytes make it.
void TcpConnectionPlatform_t::RequestDataAvailableNotification()
{
  Guard_t guard(*this);
  if (closed_) return;
  if (readable_ && core_.is_set() && core_->DataAvailable().IsGood()) {
    dataWanted_.store(false);
    return;
  }
  dataWanted_.store(true);
}

void TcpConnectionPlatform_t::RequestNetworkReadyNotification()
{
  Guard_t guard(*this);
  if (closed_) return;
  if (writable_ && core_.is_set() && core_->NetworkReady().IsGood()) {
    readyWanted_ = false;
    return;
  }
  readyWanted_ = true;
}

// The network thread does not wait here for a thread that holds the connection already:
// what it reports is marked, and a thread that holds the connection, or waits to, passes
// it on as it lets go.
// Marks and holders share one word, so that no report falls between a holder's last look
// and its leaving.
Status_t TcpConnectionPlatform_t::DataAvailable() { return Report(kReadable); }

Status_t TcpConnectionPlatform_t::NetworkReady() { return Report(kWritable); }

// The marks are passed on together, room first, each as if it came alone.
Status_t TcpConnectionPlatform_t::Ready(bool readable, bool writable)
{
  const uint32_t what = (readable ? kReadable : 0) | (writable ? kWritable : 0);
  return what == 0 ? Status_t() : Report(what);
}

Status_t TcpConnectionPlatform_t::Report(uint32_t what)
{
  const uint32_t before = state_.fetch_or(what);
  if (before >= kHolder) return Status_t();
  // Nobody holds it: this thread passes the report on itself, as it lets go.
  Enter();
  Status_t status = PassOnMarkedLocked();
  Leave();
  return status;
}

void TcpConnectionPlatform_t::Enter()
{
  state_.fetch_add(kHolder);
  lock_.Lock();
}

void TcpConnectionPlatform_t::Leave()
{
  uint32_t state = state_.load();
  for (;;) {
    if ((state & kMarks) != 0) {
      PassOnMarkedLocked();
      state = state_.load();
      continue;
    }
    if (state_.compare_exchange_weak(state, state - kHolder)) break;
  }
  lock_.Unlock();
}

Status_t TcpConnectionPlatform_t::PassOnMarkedLocked()
{
  const uint32_t what = state_.fetch_and(~kMarks) & kMarks;
  Status_t status;
  if ((what & kWritable) != 0) {
    writable_ = true;
    if (!closed_ && readyWanted_) {
      if (!core_.is_set()) {
        // Still on to the readable mark: each mark is kept whatever the other's report.
        status = TRAVO_REPORT("travo::TcpConnectionPlatform_t::NetworkReady", BadInvalidState);
      } else {
        readyWanted_ = false;
        status = core_->NetworkReady();
      }
    }
  }
  if ((what & kReadable) != 0) {
    readable_ = true;
    // The loop ends a closed socket itself; nobody is left to tell.
    if (closed_) return status;
    if (!core_.is_set()) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::DataAvailable", BadInvalidState);
    if (dataWanted_.exchange(false)) {
      Status_t reported = core_->DataAvailable();
      if (status.IsGood()) status = reported;
    }
  }
  return status;
}

Status_t TcpConnectionPlatform_t::Error(Status_t status)
{
  Guard_t guard(*this);
  if (!core_.is_set()) return TRAVO_REPORT("travo::TcpConnectionPlatform_t::Error", BadInvalidState);
  return core_->Error(status);
}

void TcpConnectionPlatform_t::ClearConnectionCore()
{
  IntrusivePtr_t<ITcpConnectionCore_t> released;  // let go after the lock
  Guard_t guard(*this);
  detached_ = true;
  released.swap(core_);
}

void TcpConnectionPlatform_t::CloseByLoop()
{
  IntrusivePtr_t<ITcpConnectionCore_t> released;  // let go after the lock
  Guard_t guard(*this);
  closed_ = true;
  detached_ = true;
  released.swap(core_);
  if (!socketOwned_) return;
  SocketClose(socket_);
  socketOwned_ = false;
}

bool TcpConnectionPlatform_t::IsClosed()
{
  Guard_t guard(*this);
  return closed_;
}

}  // namespace travo
