#ifndef TRAVO_TESTS_PLATFORM_NET_NET_TEST_SUPPORT_H
#define TRAVO_TESTS_PLATFORM_NET_NET_TEST_SUPPORT_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/i_network_loop_core.h"
#include "platform/i_tcp_connection_core.h"
#include "platform/i_timer_provider.h"
#include "platform/tcp_socket.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"

namespace travo_test {

// Only there so that a broken build fails instead of hanging.
constexpr std::chrono::seconds kNetHangGuard(30);

template <typename T>
travo::IntrusivePtr_t<T> MakeShared()
{
  return travo::IntrusivePtr_t<T>(new travo::SafeRefCount_t<T>(), true);
}

// Waits, without sleeping, until the condition holds or the hang guard runs out.
inline bool WaitUntil(const std::function<bool()>& condition)
{
  auto deadline = std::chrono::steady_clock::now() + kNetHangGuard;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// A blocking client socket on 127.0.0.1:port whose reads give up after the hang guard.
inline int ConnectClient(uint32_t port)
{
  int client = socket(AF_INET, SOCK_STREAM, 0);
  if (client < 0) return -1;
  timeval guard;
  guard.tv_sec = kNetHangGuard.count();
  guard.tv_usec = 0;
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof(guard));
  setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof(guard));
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(client);
    return -1;
  }
  return client;
}

// Whether the peer closed: a read that finds the end (or a reset) rather than data.
inline bool SeesEndOfStream(int client)
{
  char byte = 0;
  for (;;) {
    ssize_t got = recv(client, &byte, 1, 0);
    if (got == 0) return true;
    if (got < 0) return errno == ECONNRESET;
    // Data still in flight before the end is skipped.
  }
}

inline bool SendText(int client, const std::string& text)
{
  return send(client, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

inline std::string ReceiveExactly(int client, size_t length)
{
  std::string text;
  char chunk[4096];
  while (text.size() < length) {
    size_t want = std::min(sizeof(chunk), length - text.size());
    ssize_t got = recv(client, chunk, want, 0);
    if (got <= 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  return text;
}

// Closing with a zero linger time resets the connection instead of ending it.
inline void ResetAndClose(int client)
{
  linger option;
  option.l_onoff = 1;
  option.l_linger = 0;
  setsockopt(client, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
  close(client);
}

// Whether the descriptor is still open in this process.
inline bool IsOpenDescriptor(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

// A listener of the socket layer, a client connected to it and the accepted end.
struct ConnectedPair_t {
  travo::SocketHandle_t listener = travo::kInvalidSocket;
  travo::SocketHandle_t server = travo::kInvalidSocket;
  int client = -1;
  uint8_t peer[4] = {0, 0, 0, 0};

  bool Open()
  {
    listener = travo::SocketCreateListener(0);
    if (listener == travo::kInvalidSocket) return false;
    client = ConnectClient(travo::SocketLocalPort(listener));
    if (client < 0) return false;
    pollfd entry = {listener, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(kNetHangGuard.count() * 1000)) != 1) return false;
    server = travo::SocketAccept(listener, peer);
    return server != travo::kInvalidSocket;
  }
  ~ConnectedPair_t()
  {
    if (client >= 0) close(client);
    travo::SocketClose(server);
    travo::SocketClose(listener);
  }
};

// The core side of a connection: counts the reports the platform passes on.
class RecordingConnectionCore_t : public travo::ITcpConnectionCore_t {
public:
  travo::IntrusivePtr_t<travo::IPEndpoint_t> GetEndpoint() override
  {
    return travo::IntrusivePtr_t<travo::IPEndpoint_t>();
  }
  int32_t GetIdentifier() override { return 0; }
  travo::Status_t PlatformOpened() override { return travo::BadNotSupported; }
  travo::Status_t Closed() override { return travo::Status_t(); }
  travo::Status_t Error(travo::Status_t status) override
  {
    // The status first: a test that sees the count must see the status too.
    lastError.store(status.Value());
    errors.fetch_add(1);
    return answer.load();
  }
  travo::Status_t Close() override { return travo::Status_t(); }
  travo::Status_t DataAvailable() override
  {
    dataAvailable.fetch_add(1);
    if (onData) onData();
    return answer.load();
  }
  travo::Status_t NetworkReady() override
  {
    networkReady.fetch_add(1);
    return answer.load();
  }

  std::function<void()> onData;  // set before the loop reports anything
  std::atomic<int> dataAvailable{0};
  std::atomic<int> networkReady{0};
  std::atomic<int> errors{0};
  std::atomic<uint32_t> lastError{0};
  std::atomic<uint32_t> answer{travo::Good};
};

// A timer provider that only counts the loop's Operate calls.
class CountingTimerProvider_t : public travo::ITimerProvider_t {
public:
  travo::Status_t CreateOneShotTimer(uint32_t, const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>&,
                                     travo::IntrusivePtr_t<travo::ITimer_t>&) override
  {
    return travo::BadNotSupported;
  }
  travo::Status_t CreatePeriodicTimer(uint32_t, const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>&,
                                      travo::IntrusivePtr_t<travo::ITimer_t>&) override
  {
    return travo::BadNotSupported;
  }
  travo::Status_t DeleteTimer(travo::ITimer_t&) override { return travo::BadNotSupported; }
  void ModifyTimer(travo::ITimer_t&, uint32_t) override {}
  void RestartTimer(travo::ITimer_t&) override {}
  travo::Status_t Operate() override
  {
    operations.fetch_add(1);
    if (hold.load()) {
      held.store(true);
      WaitUntil([this] { return !hold.load(); });
      held.store(false);
    }
    return travo::Status_t();
  }
  travo::Status_t Terminate() override { return travo::Status_t(); }

  std::atomic<int> operations{0};
  // While hold is set, the loop's next Operate waits (held) until it is cleared, so that
  // a test can have several sockets turn readable before the loop looks again.
  std::atomic<bool> hold{false};
  std::atomic<bool> held{false};
};

// The server side of the loop: fixed settings, a white-list verdict, and a record of
// every connection handed over.
class FakeLoopCore_t : public travo::INetworkLoopCore_t {
public:
  travo::Status_t GetLoopSettings(travo::NetworkLoopSettings_t& settings) override
  {
    settings.period = period;
    settings.port = port;
    settings.maxConnections = maxConnections;
    return settingsAnswer;
  }
  travo::Status_t IsPeerAdmitted(const uint8_t (&address)[4], bool& admitted) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    peers_.push_back(std::string(reinterpret_cast<const char*>(address), 4));
    admitted = admit.load();
    return admissionAnswer.load();
  }
  travo::Status_t NewConnection(travo::IntrusivePtr_t<travo::ITcpConnectionPlatform_t> connection) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    cores_.push_back(MakeShared<RecordingConnectionCore_t>());
    cores_.back()->onData = onData;
    if (attach) connection->SetConnectionCore(travo::IntrusivePtr_t<travo::ITcpConnectionCore_t>(cores_.back()));
    connections_.push_back(connection);
    return connectionAnswer.load();
  }

  // The core side made for the connection of that index (attached when attach is set).
  travo::IntrusivePtr_t<RecordingConnectionCore_t> Core(size_t index)
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return index < cores_.size() ? cores_[index] : travo::IntrusivePtr_t<RecordingConnectionCore_t>();
  }
  size_t ConnectionCount()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return connections_.size();
  }
  travo::IntrusivePtr_t<travo::ITcpConnectionPlatform_t> Connection(size_t index)
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return index < connections_.size() ? connections_[index] : travo::IntrusivePtr_t<travo::ITcpConnectionPlatform_t>();
  }
  std::vector<std::string> Peers()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return peers_;
  }
  void ReleaseConnections()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    connections_.clear();
    cores_.clear();
  }

  uint32_t period = 1;
  uint32_t port = 0;
  uint32_t maxConnections = 50;
  travo::Status_t settingsAnswer;
  bool attach = true;
  std::function<void()> onData;  // what each connection's core side does on data, if set
  std::atomic<bool> admit{true};
  std::atomic<uint32_t> admissionAnswer{travo::Good};
  std::atomic<uint32_t> connectionAnswer{travo::Good};

private:
  std::mutex mutex_;
  std::vector<travo::IntrusivePtr_t<travo::ITcpConnectionPlatform_t>> connections_;
  std::vector<travo::IntrusivePtr_t<RecordingConnectionCore_t>> cores_;
  std::vector<std::string> peers_;
};

}  // namespace travo_test

#endif
