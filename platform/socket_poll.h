#ifndef TRAVO_PLATFORM_SOCKET_POLL_H
#define TRAVO_PLATFORM_SOCKET_POLL_H

#include <cstdint>

#include "platform/socket_set.h"
#include "platform/tcp_socket.h"

namespace travo {

// What one wait found: the subsets of the watched sets that are ready, in their order.
// A socket is watched when it is in the error set; it is tested for reading or writing
// when it is in that set too. After a time-out all three are empty.
struct SocketReadiness_t {
  SocketSet_t failed;
  SocketSet_t readable;
  SocketSet_t writable;
};

// Waits at most timeoutMicroseconds (at least 1) for a watched socket to become ready
// or for the wake handle to be signalled; a signal is consumed. A peer that hung up
// counts as readable and writable, so that whichever side the core waits on hears of
// it and finds the socket closed.
void SocketPoll(const SocketSet_t& error, const SocketSet_t& read, const SocketSet_t& write, int32_t wakeHandle,
                uint64_t timeoutMicroseconds, SocketReadiness_t& ready);

// An event counter that ends a SocketPoll early, signalled from any thread.
// kInvalidSocket when the system has none to give.
int32_t SocketCreateWakeHandle();
void SocketSignalWake(int32_t wakeHandle);
void SocketCloseWakeHandle(int32_t wakeHandle);

}  // namespace travo

#endif
