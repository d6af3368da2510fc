#ifndef TRAVO_PLATFORM_FILE_DESCRIPTORS_H
#define TRAVO_PLATFORM_FILE_DESCRIPTORS_H

#include <atomic>
#include <cstdint>

#include "platform/tcp_socket.h"
#include "runtime/allocatable.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

struct epoll_event;

namespace travo {

// What one wait found for one watched socket: the token it was watched with, and what
// became of it. A peer that hung up is readable and writable, so that whichever side the
// core waits on hears of it and finds the end; a socket in error is failed.
struct SocketEvent_t {
  uint64_t token;
  bool readable;
  bool writable;
  bool failed;
};

// The sockets the network loop watches, at most Capacity() of them. Each is registered
// once for its whole life and reported by edge: a socket is reported when bytes arrive
// or room to send comes back, never again for the same state, so nothing has to be
// added or removed while connections read and write, and no worker ever has to wake the
// loop for it. Whoever reads or writes keeps track of what the edges said (see
// TcpConnectionPlatform_t).
//
// Watch, Retoken, Unwatch and Wait belong to whoever holds the network loop's role (the
// network thread, or its relief while a guest run blocks it); Wake to any thread.
class FileDescriptors_t : public IRefCount_t, public Allocatable_t {
public:
  // The token that a Wake comes back with; watched sockets use others.
  static constexpr uint64_t kWakeToken = 0;

  FileDescriptors_t();
  ~FileDescriptors_t() override;
  FileDescriptors_t(const FileDescriptors_t&) = delete;
  FileDescriptors_t& operator=(const FileDescriptors_t&) = delete;

  // capacity: the most sockets watched at once. BadResourceUnavailable when the system
  // has no wait set or wake handle to give.
  Status_t Initialise(uint32_t capacity);

  // False when the set is full or the system refuses. A listener is watched by level:
  // it is reported while clients wait, since accepting may stop short of the last one.
  bool Watch(SocketHandle_t socket, uint64_t token, bool listener = false);
  // The socket's events come with this token from now on.
  bool Retoken(SocketHandle_t socket, uint64_t token);
  void Unwatch(SocketHandle_t socket);
  uint32_t Count() const { return count_.load(); }
  uint32_t Capacity() const { return capacity_; }
  bool IsFull() const { return Count() >= capacity_; }

  // Waits at most timeoutMicroseconds (at least 1) for watched sockets or a Wake, and
  // fills at most maximum events; a Wake is consumed and not among them. Returns the
  // number filled.
  uint32_t Wait(uint64_t timeoutMicroseconds, SocketEvent_t* events, uint32_t maximum);
  // As Wait, but returns at once, without sleeping, when nothing is ready; woken tells
  // whether a Wake was consumed.
  uint32_t Poll(SocketEvent_t* events, uint32_t maximum, bool& woken);

  // Ends the current or the next wait, from any thread.
  void Wake();

private:
  // What the system reported, as events; a Wake among it is consumed.
  uint32_t TakeReady(const struct epoll_event* ready, int count, SocketEvent_t* events, bool& woken);

  int32_t waitSet_;
  int32_t wakeHandle_;
  uint32_t capacity_;
  std::atomic<uint32_t> count_;
};

}  // namespace travo

#endif
