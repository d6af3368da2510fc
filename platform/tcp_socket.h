#ifndef TRAVO_PLATFORM_TCP_SOCKET_H
#define TRAVO_PLATFORM_TCP_SOCKET_H

#include <cstdint>

namespace travo {

// The POSIX socket layer under the network loop and the platform connections: IPv4
// stream sockets only, every one non-blocking, none inherited by child processes.
typedef int32_t SocketHandle_t;
constexpr SocketHandle_t kInvalidSocket = -1;

enum class SocketResult_t : uint32_t {
  Done,        // bytes moved (possibly fewer than asked)
  WouldBlock,  // nothing can move now; readiness will be reported
  Closed,      // the peer closed (receive), or the socket failed
};

// A listener on the IPv4 any-address and this port (0: one the system picks), with
// address reuse and the system's largest backlog. Each step traces at level 0. kInvalidSocket when a
// step fails (the socket made so far is closed) or the port does not fit 16 bits.
SocketHandle_t SocketCreateListener(uint32_t port);

// The next waiting client, made non-blocking, with its IPv4 address in network byte
// order (the first byte is the first number of the dotted form). kInvalidSocket when
// nobody waits or the client could not be taken; a client that cannot be made
// non-blocking is closed and not returned, since it could block its reader.
SocketHandle_t SocketAccept(SocketHandle_t listener, uint8_t (&peerAddress)[4]);

// A send never raises SIGPIPE: a peer that went away is Closed.
SocketResult_t SocketSend(SocketHandle_t socket, const uint8_t* data, uint32_t length, uint32_t& sent);
// Bytes that lie together, one of the pieces of a gathered send.
struct SocketSpan_t {
  const uint8_t* data;
  uint32_t length;
};
// The spans in order, in one call (at most kMostSocketSpans of them): sent counts the
// bytes the socket took from all of them together.
constexpr uint32_t kMostSocketSpans = 16;
SocketResult_t SocketSendSpans(SocketHandle_t socket, const SocketSpan_t* spans, uint32_t count, uint32_t& sent);
// Closed when the peer closed its side (zero bytes) or the socket failed. A length of
// 0 reads nothing and is Done.
SocketResult_t SocketReceive(SocketHandle_t socket, uint8_t* data, uint32_t length, uint32_t& received);
// Whether nothing is left to read: the peer's end is next, or the socket failed. Bytes
// still unread answer false and stay unread.
bool SocketHasEnded(SocketHandle_t socket);

void SocketClose(SocketHandle_t socket);

// No more bytes go out: what the socket still holds is sent, then the end.
void SocketShutdownSend(SocketHandle_t socket);

// The port the socket is bound to, 0 when it has none.
uint32_t SocketLocalPort(SocketHandle_t socket);

}  // namespace travo

#endif
