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
  : takenCount_(0),
    queuedBytes_(0),
    takenBytes_(0),
    backlog_(0),
    inFlight_(0),
    holding_(false),
    blocked_(false),
    ending_(false),
    closed_(false),
    writing_(false),
    reportOwed_(false),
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

Status_t OutgoingStream_t::SendChunk(const IntrusivePtr_t<IBuffer_t>& chunk, bool more)
{
  if (!chunk.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::SendChunk", BadUnexpectedError);
  lastChunkTick_.store(PlatformGetTickCount(), std::memory_order_relaxed);
  std::unique_lock<std::mutex> lock(mutex_);
  if (ending_ || closed_) return Status_t();
  Status_t failure = Queue(chunk);
  if (failure.IsGood() && more) return Status_t();
  return WriteForChannel(lock, failure);
}

Status_t OutgoingStream_t::Flush()
{
  std::unique_lock<std::mutex> lock(mutex_);
  if (ending_ || closed_) return Status_t();
  return WriteForChannel(lock, Status_t());
}

Status_t OutgoingStream_t::WriteForChannel(std::unique_lock<std::mutex>& lock, Status_t failure)
{
  IntrusivePtr_t<IActiveObject_t> connection;
  IntrusivePtr_t<IActiveObject_t> toTell;
  bool pending = false;
  if (failure.IsGood()) failure = Write(lock, pending, false);
  if (failure.IsGood()) {
    TakeConnectionToTellLocked(toTell);
  } else {
    // Told once: whatever comes until the connection has acted on it is dropped.
    ending_ = true;
    connection = connection_;
  }
  lock.unlock();
  if (failure.IsBad()) return TellConnection(connection.get(), failure);
  TellToReadAgain(toTell);
  return failure;
}

Status_t OutgoingStream_t::Send(const IntrusivePtr_t<IBuffer_t>& buffer, bool& pending)
{
  pending = false;
  if (!buffer.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::Send", BadUnexpectedError);
  Status_t status;
  IntrusivePtr_t<IActiveObject_t> toTell;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ending_ || closed_) return Status_t();
    status = Queue(buffer);
    if (status.IsBad()) return status;
    status = Write(lock, pending, true);
    TakeConnectionToTellLocked(toTell);
  }
  TellToReadAgain(toTell);
  return status;
}

Status_t OutgoingStream_t::Resume(bool& pending)
{
  pending = false;
  Status_t status;
  IntrusivePtr_t<IActiveObject_t> toTell;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (closed_) return Status_t();
    blocked_ = false;
    status = Write(lock, pending, true);
    TakeConnectionToTellLocked(toTell);
  }
  TellToReadAgain(toTell);
  return status;
}

Status_t OutgoingStream_t::SendLast(const IntrusivePtr_t<IBuffer_t>& error, bool& pending)
{
  pending = false;
  if (!error.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::SendLast", BadUnexpectedError);
  std::unique_lock<std::mutex> lock(mutex_);
  if (closed_) return Status_t();
  ending_ = true;
  // An Error inside a chunk would make the rest of the stream unreadable.
  queue_.DeleteAll();
  queuedBytes_ = 0;
  last_ = error;
  if (!writing_) DropUnbegunLocked();
  Status_t status = queue_.AddToTail(last_);
  if (status.IsBad()) return status;
  return Write(lock, pending, true);
}

bool OutgoingStream_t::IsWritingLast()
{
  std::lock_guard<std::mutex> guard(mutex_);
  if (!last_.is_set()) return false;
  // Once the Error is queued nothing joins the queue behind it.
  if (takenCount_ == 0) return queue_.Count() > 0;
  return taken_[0].get() == last_.get();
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
  // A writer lets go of what it took up once its socket call returns.
  if (!writing_) DropTakenLocked();
  last_.reset();
  platform.swap(platform_);
  connection.swap(connection_);
}

bool OutgoingStream_t::HandOn()
{
  std::lock_guard<std::mutex> guard(mutex_);
  inFlight_.fetch_add(1);
  return HoldLocked();
}

bool OutgoingStream_t::HoldsReading()
{
  std::lock_guard<std::mutex> guard(mutex_);
  return HoldLocked();
}

// Settle lowers the count and then looks at the mark without the mutex; here the mark is
// set before the count is looked at again (every access sequentially consistent). So
// either Settle sees the mark and releases the hold under the mutex, or the second look
// here sees Settle's lower count: no release is lost between them.
bool OutgoingStream_t::HoldLocked()
{
  if (!IsBusyLocked()) {
    holding_.store(false);
    return false;
  }
  holding_.store(true);
  if (IsBusyLocked()) return true;
  holding_.store(false);
  return false;
}

void OutgoingStream_t::Settle(uint32_t count)
{
  uint32_t now = inFlight_.load();
  while (!inFlight_.compare_exchange_weak(now, now - (count < now ? count : now))) {
  }
  // The connection does not hold its reading: nothing to release.
  if (!holding_.load()) return;
  IntrusivePtr_t<IActiveObject_t> toTell;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    TakeConnectionToTellLocked(toTell);
  }
  TellToReadAgain(toTell);
}

bool OutgoingStream_t::IsBusyLocked() const
{
  return inFlight_.load() >= kMostMessagesInFlight || queuedBytes_ + takenBytes_ >= kMostBytesBeforeHolding;
}

void OutgoingStream_t::TakeConnectionToTellLocked(IntrusivePtr_t<IActiveObject_t>& connection)
{
  if (!holding_.load() || closed_ || IsBusyLocked()) return;
  holding_.store(false);
  connection = connection_;
}

// Should the event not be made, the connection's time-out still ends it.
void OutgoingStream_t::TellToReadAgain(const IntrusivePtr_t<IActiveObject_t>& connection)
{
  if (!connection.is_set()) return;
  ScopedPtr_t<DataAvailableEvent_t> event(new (std::nothrow) DataAvailableEvent_t());
  if (!event.is_set()) {
    TRAVO_REPORT("travo::OutgoingStream_t::TellToReadAgain", BadOutOfMemory);
    return;
  }
  PostEvent(connection.get(), event);
}

Status_t OutgoingStream_t::Queue(const IntrusivePtr_t<IBuffer_t>& buffer)
{
  uint64_t size = buffer->UnreadCount();
  // What waits for a blocked socket call counts as much as what waits behind it.
  if (queuedBytes_ + takenBytes_ + size > backlog_) {
    return TRAVO_REPORT("travo::OutgoingStream_t::Queue", BadResourceUnavailable);
  }
  Status_t status = queue_.AddToTail(buffer);
  if (status.IsGood()) queuedBytes_ += size;
  return status;
}

Status_t OutgoingStream_t::Write(std::unique_lock<std::mutex>& lock, bool& pending, bool reportWanted)
{
  pending = false;
  // The thread writing now takes up what was queued behind it; a caller that waits for
  // its bytes hears of room once they are gone, as it would of a full socket.
  if (writing_) {
    pending = true;
    if (reportWanted) reportOwed_ = true;
    return Status_t();
  }
  for (uint32_t round = 0;; ++round) {
    // Room comes back with the platform's report, not before; what waits stays queued,
    // where it counts towards holding the connection's reading.
    if (blocked_) {
      pending = true;
      break;
    }
    if (takenCount_ == 0 && queue_.Count() == 0) break;
    if (!platform_.is_set()) return TRAVO_REPORT("travo::OutgoingStream_t::Write", BadUnexpectedError);
    if (round == kMostRounds) {
      AskForRoomLocked(pending);
      break;
    }
    TakeUpLocked();
    if (takenCount_ == 0) continue;
    IntrusivePtr_t<ITcpConnectionPlatform_t> platform = platform_;
    writing_ = true;
    lock.unlock();
    uint32_t written = 0;
    Status_t status = platform->SendMany(taken_, takenCount_, written);
    lock.lock();
    writing_ = false;
    if (written > takenCount_) written = takenCount_;
    DropWrittenLocked(written);
    CountTakenLocked();
    if (closed_) {
      // Closed meanwhile: the platform may be ours alone now, and goes after the mutex.
      DropTakenLocked();
      lock.unlock();
      platform.reset();
      lock.lock();
      return Status_t();
    }
    if (last_.is_set()) DropUnbegunLocked();
    if (status == BadWouldBlock) {
      AskForRoomLocked(pending);
      break;
    }
    if (status.IsBad()) {
      closed_ = true;
      DropTakenLocked();
      return status;
    }
    // A socket that takes nothing yet says it is fine would be asked forever.
    if (written == 0) return TRAVO_REPORT("travo::OutgoingStream_t::Write", BadUnexpectedError);
  }
  if (reportOwed_ && !blocked_ && platform_.is_set()) platform_->RequestNetworkReadyNotification();
  reportOwed_ = false;
  return Status_t();
}

void OutgoingStream_t::TakeUpLocked()
{
  while (takenCount_ < kMostTaken && queue_.Count() > 0) {
    IntrusivePtr_t<IBuffer_t> buffer = queue_.GetFirst();
    queue_.DeleteFirst();
    if (!buffer.is_set()) continue;
    uint64_t size = buffer->UnreadCount();
    queuedBytes_ -= size < queuedBytes_ ? size : queuedBytes_;
    takenBytes_ += size;
    taken_[takenCount_++] = buffer;
  }
}

void OutgoingStream_t::DropWrittenLocked(uint32_t written)
{
  if (written == 0) return;
  uint32_t left = takenCount_ - written;
  for (uint32_t i = 0; i < left; ++i) taken_[i] = taken_[written + i];
  for (uint32_t i = left; i < takenCount_; ++i) taken_[i].reset();
  takenCount_ = left;
}

void OutgoingStream_t::DropUnbegunLocked()
{
  uint32_t kept = 0;
  for (uint32_t i = 0; i < takenCount_; ++i) {
    bool begun = i == 0 && taken_[i]->ReadIndex() != 0;
    if (begun || taken_[i].get() == last_.get()) {
      if (kept != i) taken_[kept] = taken_[i];
      ++kept;
    }
  }
  for (uint32_t i = kept; i < takenCount_; ++i) taken_[i].reset();
  takenCount_ = kept;
  CountTakenLocked();
}

void OutgoingStream_t::DropTakenLocked()
{
  for (uint32_t i = 0; i < takenCount_; ++i) taken_[i].reset();
  takenCount_ = 0;
  takenBytes_ = 0;
}

void OutgoingStream_t::CountTakenLocked()
{
  takenBytes_ = 0;
  for (uint32_t i = 0; i < takenCount_; ++i) takenBytes_ += taken_[i]->UnreadCount();
}

void OutgoingStream_t::AskForRoomLocked(bool& pending)
{
  blocked_ = true;
  pending = true;
  platform_->RequestNetworkReadyNotification();
}

}  // namespace travo
