#ifndef TRAVO_PLATFORM_FILE_DESCRIPTORS_H
#define TRAVO_PLATFORM_FILE_DESCRIPTORS_H

#include "platform/lock.h"
#include "platform/socket_set.h"
#include "platform/tcp_socket.h"
#include "runtime/allocatable.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// The sockets the network loop watches, shared by the loop and every platform
// connection. The error set is the master set: a socket enters the read or write set
// only while it is in the error set, and the error set takes a socket only while it
// holds fewer than SocketSet_t::kCapacity.
//
// A change made by a connection on a worker wakes the loop's wait, so a new write
// watch or a removal takes effect at once instead of at the loop's next period.
// Every operation takes the lock for itself alone; a connection takes it while holding
// its own lock, the loop never does.
class FileDescriptors_t : public IRefCount_t, public Allocatable_t {
public:
  FileDescriptors_t();
  ~FileDescriptors_t() override;
  FileDescriptors_t(const FileDescriptors_t&) = delete;
  FileDescriptors_t& operator=(const FileDescriptors_t&) = delete;

  // Empties the sets and makes the wake handle; BadResourceUnavailable when the system
  // has no handle to give.
  Status_t Initialise();

  void AddToErrorSet(SocketHandle_t socket);
  void AddToReadSet(SocketHandle_t socket);
  void AddToWriteSet(SocketHandle_t socket);
  // Out of all three sets.
  void Remove(SocketHandle_t socket);
  void RemoveFromReadSet(SocketHandle_t socket);
  void RemoveFromWriteSet(SocketHandle_t socket);

  SocketSet_t GetErrorSet();
  SocketSet_t GetReadSet();
  SocketSet_t GetWriteSet();

  // Ends the loop's current wait, from any thread.
  void Wake();
  int32_t WakeHandle() const { return wakeHandle_; }

private:
  SocketSet_t read_;
  SocketSet_t write_;
  SocketSet_t error_;
  int32_t wakeHandle_;
  Lock_t lock_;
};

}  // namespace travo

#endif
