/*
 * Hands sockets from the threads that want them closed to the one that closes them. Add queues a
 * socket and wakes the wait, and Take gives the sockets out in order of arrival. Seal ends this:
 * it closes what is left, and from then on Add closes sockets itself.
 */
#include "platform/socket_close_queue.h"

#include "runtime/scoped_lock.h"
#include "runtime/trace.h"

namespace travo {

SocketCloseQueue_t::~SocketCloseQueue_t()
{
  // Nobody can take what is still queued: the sockets would stay open for good.
  for (SocketHandle_t* socket = sockets_.GetFirst(); socket != nullptr; socket = sockets_.GetNext()) {
    SocketClose(*socket);
  }
}

Status_t SocketCloseQueue_t::Initialise(IntrusivePtr_t<FileDescriptors_t> descriptors)
{
  descriptors_ = descriptors;
  return lock_.Initialise();
}

Status_t SocketCloseQueue_t::Add(SocketHandle_t socket)
{
  {
    ScopedLock_t guard(lock_);
    if (!sealed_) {
      if (!sockets_.AddToTail(socket)) return TRAVO_REPORT("travo::SocketCloseQueue_t::Add", BadOutOfMemory);
      queued_.store(sockets_.Count(), std::memory_order_relaxed);
    } else {
      SocketClose(socket);
      return Status_t();
    }
  }
  // Woken after the lock is released, so the thread that wakes does not run straight into a lock
  // still held here.
  if (descriptors_.is_set()) descriptors_->Wake();
  return Status_t();
}

bool SocketCloseQueue_t::Take(SocketHandle_t& socket)
{
  // Only a hint: the lock below orders what the queue holds.
  if (queued_.load(std::memory_order_relaxed) == 0) return false;
  ScopedLock_t guard(lock_);
  SocketHandle_t* first = sockets_.GetFirst();
  if (first == nullptr) return false;
  // Copied out first, because the pointer refers to the list's own item, which the next line
  // removes.
  socket = *first;
  sockets_.DeleteCurrent();
  queued_.store(sockets_.Count(), std::memory_order_relaxed);
  return true;
}

void SocketCloseQueue_t::Seal()
{
  ScopedLock_t guard(lock_);
  // Set under the lock that Add checks it under: a socket is either queued before this and closed
  // below, or its Add sees the flag and closes it.
  sealed_ = true;
  for (SocketHandle_t* socket = sockets_.GetFirst(); socket != nullptr; socket = sockets_.GetFirst()) {
    SocketClose(*socket);
    sockets_.DeleteCurrent();
  }
  queued_.store(0, std::memory_order_relaxed);
}

uint32_t SocketCloseQueue_t::Count()
{
  ScopedLock_t guard(lock_);
  return sockets_.Count();
}

}  // namespace travo
