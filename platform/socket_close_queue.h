#ifndef TRAVO_PLATFORM_SOCKET_CLOSE_QUEUE_H
#define TRAVO_PLATFORM_SOCKET_CLOSE_QUEUE_H

#include <atomic>
#include <cstdint>

#include "platform/file_descriptors.h"
#include "platform/lock.h"
#include "platform/tcp_socket.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/linked_list.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// The sockets that platform connections want closed. Only the network loop (whichever
// thread holds its role) closes a socket while it runs, so that no descriptor number is
// given to a new client while the loop's wait may still name it; once the loop has
// ended, nothing waits on sockets any more and a socket handed in is closed at once.
class SocketCloseQueue_t : public IRefCount_t, public Allocatable_t {
public:
  SocketCloseQueue_t() : sealed_(false), queued_(0) {}
  ~SocketCloseQueue_t() override;
  SocketCloseQueue_t(const SocketCloseQueue_t&) = delete;
  SocketCloseQueue_t& operator=(const SocketCloseQueue_t&) = delete;

  // descriptors: whose wait ends when a socket is queued; may be empty.
  Status_t Initialise(IntrusivePtr_t<FileDescriptors_t> descriptors);

  // BadOutOfMemory (reported) when the socket cannot be queued; it is then still open.
  Status_t Add(SocketHandle_t socket);
  // The oldest queued socket; false when none is queued. An empty queue answers without
  // the lock: the loop asks every turn, and a socket is seldom queued.
  bool Take(SocketHandle_t& socket);
  // The loop's end: closes what is queued, and every later Add closes at once.
  void Seal();
  uint32_t Count();

private:
  LinkedList_t<SocketHandle_t> sockets_;
  bool sealed_;
  // The count of sockets_, changed under the lock. A Take that reads 0 while an Add is
  // under way misses nothing: that Add wakes the loop's wait after it lets go (and the
  // system calls of the wake order the count before the loop's next look), so the loop's
  // next turn takes the socket.
  std::atomic<uint32_t> queued_;
  IntrusivePtr_t<FileDescriptors_t> descriptors_;
  Lock_t lock_;
};

}  // namespace travo

#endif
