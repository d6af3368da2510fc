#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "runtime/trace.h"

namespace travo {
namespace {

bool MakeNonBlocking(int socket)
{
  int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0) return false;
  return fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

SocketHandle_t SocketCreateListener(uint32_t port)
{
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    Trace(0, "Server-socket() error");
    return kInvalidSocket;
  }
  Trace(0, "Server-socket() is OK...");

  int reuse = 1;
  if (setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0) {
    Trace(0, "Server-setsockopt() error");
    close(listener);
    return kInvalidSocket;
  }
  Trace(0, "Server-setsockopt() is OK...");

  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<uint16_t>(port));
  // A port beyond 16 bits would wrap to another port (0 would even pick one at random).
  if (port > 0xFFFFu || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    Trace(0, "Server-bind() error");
    close(listener);
    return kInvalidSocket;
  }
  Trace(0, "Server-bind() is OK...");

  // Non-blocking as well: a client that gives up between the readiness report and the
  // accept must not leave the network thread waiting for the next one. The kernel cuts
  // the backlog down to its own limit: asking for the most there is gets that limit, so
  // a crowd of clients arriving at once waits in the queue instead of falling back to
  // SYN cookies and retries a second later.
  if (listen(listener, INT_MAX) != 0 || !MakeNonBlocking(listener)) {
    Trace(0, "Server-listen() error!");
    close(listener);
    return kInvalidSocket;
  }
  Trace(0, "Server-listen() is OK...");
  return listener;
}

SocketHandle_t SocketAccept(SocketHandle_t listener, uint8_t (&peerAddress)[4])
{
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  socklen_t length = sizeof(address);
  int client = accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
  if (client < 0) return kInvalidSocket;
  if (!MakeNonBlocking(client)) {
    close(client);
    return kInvalidSocket;
  }
  // Each response is written whole: holding its last segment back until the peer's
  // (delayed) acknowledgement would stall a client with several requests out by ~40 ms.
  // Where the option cannot be set the connection still works, only slower.
  int noDelay = 1;
  (void)setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
  // The address field is already in network byte order: its bytes are the dotted form.
  std::memcpy(peerAddress, &address.sin_addr.s_addr, sizeof(peerAddress));
  return client;
}

SocketResult_t SocketSend(SocketHandle_t socket, const uint8_t* data, uint32_t length, uint32_t& sent)
{
  sent = 0;
  for (;;) {
    ssize_t result = send(socket, data, length, MSG_NOSIGNAL);
    if (result >= 0) {
      sent = static_cast<uint32_t>(result);
      return SocketResult_t::Done;
    }
    if (errno == EINTR) continue;
    return IsWouldBlock(errno) ? SocketResult_t::WouldBlock : SocketResult_t::Closed;
  }
}

SocketResult_t SocketSendSpans(SocketHandle_t socket, const SocketSpan_t* spans, uint32_t count, uint32_t& sent)
{
  sent = 0;
  if (count == 1) return SocketSend(socket, spans[0].data, spans[0].length, sent);
  if (count > kMostSocketSpans) count = kMostSocketSpans;
  iovec pieces[kMostSocketSpans];
  for (uint32_t i = 0; i < count; ++i) {
    pieces[i].iov_base = const_cast<uint8_t*>(spans[i].data);
    pieces[i].iov_len = spans[i].length;
  }
  msghdr message{};
  message.msg_iov = pieces;
  message.msg_iovlen = count;
  for (;;) {
    ssize_t result = sendmsg(socket, &message, MSG_NOSIGNAL);
    if (result >= 0) {
      sent = static_cast<uint32_t>(result);
      return SocketResult_t::Done;
    }
    if (errno == EINTR) continue;
    return IsWouldBlock(errno) ? SocketResult_t::WouldBlock : SocketResult_t::Closed;
  }
}

SocketResult_t SocketReceive(SocketHandle_t socket, uint8_t* data, uint32_t length, uint32_t& received)
{
  received = 0;
  // recv of nothing answers 0, which would read as the peer closing.
  if (length == 0) return SocketResult_t::Done;
  for (;;) {
    ssize_t result = recv(socket, data, length, 0);
    if (result > 0) {
      received = static_cast<uint32_t>(result);
      return SocketResult_t::Done;
    }
    if (result == 0) return SocketResult_t::Closed;
    if (errno == EINTR) continue;
    return IsWouldBlock(errno) ? SocketResult_t::WouldBlock : SocketResult_t::Closed;
  }
}

bool SocketHasEnded(SocketHandle_t socket)
{
  for (;;) {
    uint8_t byte = 0;
    ssize_t result = recv(socket, &byte, 1, MSG_PEEK);
    if (result > 0) return false;
    if (result == 0) return true;
    if (errno == EINTR) continue;
    return !IsWouldBlock(errno);
  }
}

void SocketClose(SocketHandle_t socket)
{
  if (socket < 0) return;
  // Retrying after EINTR could close a descriptor another thread has just been given.
  close(socket);
}

void SocketShutdownSend(SocketHandle_t socket)
{
  if (socket >= 0) shutdown(socket, SHUT_WR);
}

uint32_t SocketLocalPort(SocketHandle_t socket)
{
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  socklen_t length = sizeof(address);
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.sin_family != AF_INET) return 0;
  return ntohs(address.sin_port);
}

}  // namespace travo
