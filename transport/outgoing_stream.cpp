#include "transport/outgoing_stream.h"

#include <new>

#include "core/post_event.h"
#include "platform/clock.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "transport/channel_send_event.h"
#include "transport/connection_error_event.h"
#include "transport/data_available_event.h"

namespace travo {

namespace {

// Writes from the buffer's read position until the socket is full or the buffer is gone;
// written: nothing of it is left.
Status_t WriteBuffer(ITcpConnectionPlatform_t& platform, IntrusivePtr_t<IBuffer_t>& buffer, bool& written)
{
  written = false;
  for (;;) {
    uint32_t before = buffer->UnreadCount();
    Status_t status = platform.Send(buffer);
    // The platform has taken the buffer as it stands and finishes it itself.
    if (status == GoodCompletesAsynchronously) {
      written = true;
      return Status_t();
    }
    if (status == BadWouldBlock) return Status_t();
    if (status.IsBad()) return status;
    uint32_t left = buffer->UnreadCount();
    if (left == 0) {
      written = true;
      return Status_t();
    }
    // A socket that takes nothing yet says it is fine would be asked forever.
    if (left >= before) return TRAVO_REPORT("travo::OutgoingStream_t::Write", BadUnexpectedError);
  }
}

// The connection hears of the failure in its own turn, as if it had found it itself: the
// socket's own failures close at once, a peer that does not read gets its Error first.
Status_t TellConnection(IActiveObject_t* connection, Status_t failure)
{
  if (connection == nullptr) return Status_t();
  if (failure == BadResourceUnavailable) {
    ScopedPtr_t<ChannelSendEvent_t> event(new (std::nothrow) ChannelSendEvent_t(failure));
    if (!event.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::SendChunk", BadOutOfMemory);
    PostEvent(connection, event);
    return Status_t();
  }
  ScopedPtr_t<ConnectionErrorEvent_t> event(new (std::nothrow) ConnectionErrorEvent_t(failure));
  if (!event.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::SendChunk", BadOutOfMemory);
  PostEvent(connection, event);
  return Status_t();
}

}  // namespace

OutgoingStream_t::OutgoingStream_t()
  : queuedBytes_(0),
    backlog_(0),
    inFlight_(0),
    holding_(false),
    blocked_(false),
    ending_(false),
    closed_(false),
    lastChunkTick_(0)
{
}

OutgoingStream_t::~OutgoingStream_t() {}

void OutgoingStream_t::Initialise(const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform,
                                  const IntrusivePtr_t<IActiveObject_t>& connection)
{
  std::lock_guard<std::mutex> guard(mutex_);
  platform_ = platform;
  connection_ = connection;
}

void OutgoingStream_t::SetBacklog(uint64_t bytes)
{
  std::lock_guard<std::mutex> guard(mutex_);
  backlog_ = bytes;
}

Status_t OutgoingStream_t::SendChunk(const IntrusivePtr_t<IBuffer_t>& chunk)
{
  if (!chunk.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::SendChunk", BadUnexpectedError);
  lastChunkTick_.store(PlatformGetTickCount(), std::memory_order_relaxed);
  Status_t failure;
  IntrusivePtr_t<IActiveObject_t> connection;
  IntrusivePtr_t<IActiveObject_t> release;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (ending_ || closed_) return Status_t();
    bool pending = false;
    failure = Queue(chunk);
    if (failure.IsGood()) failure = WriteLocked(pending);
    if (failure.IsGood()) {
      TakeReleaseLocked(release);
    } else {
      // Told once: whatever comes until the connection has acted on it is dropped.
      ending_ = true;
      connection = connection_;
    }
  }
  if (failure.IsBad()) return TellConnection(connection.get(), failure);
  Release(release);
  return failure;
}

Status_t OutgoingStream_t::Send(const IntrusivePtr_t<IBuffer_t>& buffer, bool& pending)
{
  pending = false;
  if (!buffer.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::Send", BadUnexpectedError);
  Status_t status;
  IntrusivePtr_t<IActiveObject_t> release;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (ending_ || closed_) return Status_t();
    status = Queue(buffer);
    if (status.IsBad()) return status;
    status = WriteLocked(pending);
    TakeReleaseLocked(release);
  }
  Release(release);
  return status;
}

Status_t OutgoingStream_t::Resume(bool& pending)
{
  pending = false;
  Status_t status;
  IntrusivePtr_t<IActiveObject_t> release;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (closed_) return Status_t();
    blocked_ = false;
    status = WriteLocked(pending);
    TakeReleaseLocked(release);
  }
  Release(release);
  return status;
}

Status_t OutgoingStream_t::SendLast(const IntrusivePtr_t<IBuffer_t>& error, bool& pending)
{
  pending = false;
  if (!error.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::SendLast", BadUnexpectedError);
  std::lock_guard<std::mutex> guard(mutex_);
  if (closed_) return Status_t();
  ending_ = true;
  // An Error inside a chunk would make the rest of the stream unreadable.
  queue_.DeleteAll();
  queuedBytes_ = 0;
  if (current_.is_set() && current_->ReadIndex() == 0) current_.reset();
  last_ = error;
  Status_t status = queue_.AddToTail(last_);
  if (status.IsBad()) return status;
  return WriteLocked(pending);
}

bool OutgoingStream_t::IsWritingLast()
{
  std::lock_guard<std::mutex> guard(mutex_);
  return last_.is_set() && current_.get() == last_.get();
}

void OutgoingStream_t::Close()
{
  // Let go after the mutex: the connection may be the last holder of itself.
  IntrusivePtr_t<ITcpConnectionPlatform_t> platform;
  IntrusivePtr_t<IActiveObject_t> connection;
  std::lock_guard<std::mutex> guard(mutex_);
  closed_ = true;
  queue_.DeleteAll();
  queuedBytes_ = 0;
  current_.reset();
  last_.reset();
  platform.swap(platform_);
  connection.swap(connection_);
}

bool OutgoingStream_t::HandOn()
{
  std::lock_guard<std::mutex> guard(mutex_);
  ++inFlight_;
  holding_ = IsBusyLocked();
  return holding_;
}

bool OutgoingStream_t::HoldsReading()
{
  std::lock_guard<std::mutex> guard(mutex_);
  holding_ = IsBusyLocked();
  return holding_;
}

void OutgoingStream_t::Settle(uint32_t count)
{
  IntrusivePtr_t<IActiveObject_t> release;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    inFlight_ -= count < inFlight_ ? count : inFlight_;
    TakeReleaseLocked(release);
  }
  Release(release);
}

uint32_t OutgoingStream_t::MessagesInFlight()
{
  std::lock_guard<std::mutex> guard(mutex_);
  return inFlight_;
}

bool OutgoingStream_t::IsBusyLocked() const
{
  return inFlight_ >= kMostMessagesInFlight || queuedBytes_ >= kMostBytesBeforeHolding;
}

void OutgoingStream_t::TakeReleaseLocked(IntrusivePtr_t<IActiveObject_t>& connection)
{
  if (!holding_ || closed_ || IsBusyLocked()) return;
  holding_ = false;
  connection = connection_;
}

// Should the event not be made, the connection's time-out still ends it.
void OutgoingStream_t::Release(const IntrusivePtr_t<IActiveObject_t>& connection)
{
  if (!connection.is_set()) return;
  ScopedPtr_t<DataAvailableEvent_t> event(new (std::nothrow) DataAvailableEvent_t());
  if (!event.is_set()) {
    TRAVO_REPORT("travo::OutgoingStream_t::Release", BadOutOfMemory);
    return;
  }
  PostEvent(connection.get(), event);
}

Status_t OutgoingStream_t::Queue(const IntrusivePtr_t<IBuffer_t>& buffer)
{
  uint64_t size = buffer->UnreadCount();
  if (queuedBytes_ + size > backlog_) return TRAVO_REPORT("travo::OutgoingStream_t::Queue", BadResourceUnavailable);
  Status_t status = queue_.AddToTail(buffer);
  if (status.IsGood()) queuedBytes_ += size;
  return status;
}

Status_t OutgoingStream_t::WriteLocked(bool& pending)
{
  pending = false;
  for (;;) {
    if (!current_.is_set()) {
      if (queue_.Count() == 0) return Status_t();
      current_ = queue_.GetFirst();
      queue_.DeleteFirst();
      if (!current_.is_set()) continue;
      uint64_t size = current_->UnreadCount();
      queuedBytes_ -= size < queuedBytes_ ? size : queuedBytes_;
    }
    // Room comes back with the platform's report, not before.
    if (blocked_) {
      pending = true;
      return Status_t();
    }
    if (!platform_.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::Write", BadUnexpectedError);
    bool written = false;
    Status_t status = WriteBuffer(*platform_, current_, written);
    if (status.IsBad()) {
      closed_ = true;
      return status;
    }
    if (!written) {
      blocked_ = true;
      pending = true;
      platform_->RequestNetworkReadyNotification();
      return Status_t();
    }
    current_.reset();
  }
}

}  // namespace travo
