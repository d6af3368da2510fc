#ifndef TRAVO_PLATFORM_SOCKET_SET_H
#define TRAVO_PLATFORM_SOCKET_SET_H

#include <cstdint>

#include "platform/tcp_socket.h"

namespace travo {

// A fixed set of socket handles in the order they were added. The network loop
// watches at most this many sockets, the listener included.
struct SocketSet_t {
  static constexpr uint32_t kCapacity = 64;

  uint32_t count = 0;
  SocketHandle_t sockets[kCapacity] = {};

  bool Contains(SocketHandle_t socket) const
  {
    for (uint32_t i = 0; i < count; ++i) {
      if (sockets[i] == socket) return true;
    }
    return false;
  }
  // False when present already or full.
  bool Add(SocketHandle_t socket)
  {
    if (count >= kCapacity || Contains(socket)) return false;
    sockets[count++] = socket;
    return true;
  }
  // The later entries move up, so the order of the others stays.
  void Remove(SocketHandle_t socket)
  {
    for (uint32_t i = 0; i < count; ++i) {
      if (sockets[i] != socket) continue;
      for (uint32_t j = i + 1; j < count; ++j) sockets[j - 1] = sockets[j];
      --count;
      return;
    }
  }
  bool IsFull() const { return count >= kCapacity; }
};

}  // namespace travo

#endif
