// The least a server can do per request: one thread, one epoll set, every message sent
// back as it came. Against it the load client's echo service measures what the
// machine's loopback, system calls and wake-ups cost a round trip, the floor under any
// server's figures here.
//   travo_echo_server [--port P]   (listens on 55000 by default; stops on SIGTERM)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kBufferSize = 64 * 1024;
constexpr int kEventsPerWait = 64;

volatile std::sig_atomic_t gStop = 0;

void OnTerminate(int) { gStop = 1; }

struct Peer_t {
  int fd;
  uint8_t buffer[kBufferSize];
};

int Listen(uint16_t port)
{
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void Accept(int listener, int poller)
{
  for (;;) {
    int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    Peer_t* peer = new Peer_t;
    peer->fd = fd;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = peer;
    if (::epoll_ctl(poller, EPOLL_CTL_ADD, fd, &event) != 0) {
      ::close(fd);
      delete peer;
    }
  }
}

// Sends back what one receive got; the peer waits for its answers, so the socket's
// buffer takes them and a blocking send is enough.
bool Echo(Peer_t& peer)
{
  ssize_t got = ::recv(peer.fd, peer.buffer, sizeof peer.buffer, 0);
  if (got <= 0) return got < 0 && (errno == EAGAIN || errno == EINTR);
  for (ssize_t sent = 0; sent < got;) {
    ssize_t n = ::send(peer.fd, peer.buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    sent += n;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  uint16_t port = 55000;
  if (argc == 3 && std::strcmp(argv[1], "--port") == 0) {
    port = static_cast<uint16_t>(std::atoi(argv[2]));
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: travo_echo_server [--port P]\n");
    return 64;
  }
  struct sigaction action{};
  action.sa_handler = OnTerminate;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);

  int listener = Listen(port);
  int poller = ::epoll_create1(EPOLL_CLOEXEC);
  if (listener < 0 || poller < 0) {
    std::fprintf(stderr, "cannot listen on port %u: %s\n", port, std::strerror(errno));
    return 1;
  }
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.ptr = nullptr;  // the listener
  ::epoll_ctl(poller, EPOLL_CTL_ADD, listener, &event);

  epoll_event events[kEventsPerWait];
  while (gStop == 0) {
    int count = ::epoll_wait(poller, events, kEventsPerWait, -1);
    for (int i = 0; i < count; ++i) {
      Peer_t* peer = static_cast<Peer_t*>(events[i].data.ptr);
      if (peer == nullptr) {
        Accept(listener, poller);
      } else if (!Echo(*peer)) {
        ::close(peer->fd);
        delete peer;
      }
    }
  }
  return 0;
}
