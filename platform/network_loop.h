#ifndef TRAVO_PLATFORM_NETWORK_LOOP_H
#define TRAVO_PLATFORM_NETWORK_LOOP_H

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>

#include "platform/file_descriptors.h"
#include "platform/i_network_loop_core.h"
#include "platform/i_timer_provider.h"
#include "platform/socket_close_queue.h"
#include "platform/socket_poll.h"
#include "platform/tcp_connection_platform.h"
#include "platform/tcp_socket.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// The body of the network thread: the only code that touches the listening socket and
// the only code that closes client sockets while it runs. Each turn it waits on the
// watched sockets up to the next timer period, then, in this order: tells the
// connections whose sockets failed, closes the sockets queued for closing, accepts one
// client, reports writable and then readable sockets to their connections, and calls
// the timer provider's Operate once per period. Reading and writing client sockets is
// the core's business, on the workers, through the connection objects.
//
// Every wait ends early when a worker changes the watched sets, queues a close, or
// the owner calls Wake after setting the stop flag.
class NetworkLoop_t {
public:
  NetworkLoop_t();
  ~NetworkLoop_t();
  NetworkLoop_t(const NetworkLoop_t&) = delete;
  NetworkLoop_t& operator=(const NetworkLoop_t&) = delete;

  // Runs until the stop flag is seen at the start of a turn (Good) or an early end
  // (its status): no core side or timer provider (BadInvalidArgument), no watched sets
  // (their status), no settings (the core's status), no listener at the start
  // (BadResourceUnavailable). Whatever ends it, every socket it opened is closed.
  Status_t Run(INetworkLoopCore_t* core, ITimerProvider_t* timerProvider, const std::atomic<bool>& stop);

  // From any thread: the current wait ends at once.
  void Wake();
  // Blocks until the loop that Run started has its listener (Good) or has given up
  // (the status that ends Run), so the host can tell a port that is taken.
  Status_t WaitUntilStarted();
  // The port the listener is bound to; 0 while there is none.
  uint32_t ListeningPort() const { return listeningPort_.load(); }
  // The connections the loop still knows, for tests of its bookkeeping.
  uint32_t ConnectionCount() const { return connectionCount_.load(); }

private:
  Status_t Start(uint32_t& port);
  void AnnounceStart(Status_t status);
  void Turn();
  void HandleFailed(SocketSet_t& failed);
  void CloseQueued(SocketReadiness_t& ready);
  bool AcceptOne();
  void ReportWritable(const SocketSet_t& writable);
  void ReportReadable(const SocketSet_t& readable);
  void ReplaceListener();
  void End();

  IntrusivePtr_t<TcpConnectionPlatform_t> Find(SocketHandle_t socket);
  void Forget(TcpConnectionPlatform_t* connection);

  INetworkLoopCore_t* core_;
  ITimerProvider_t* timerProvider_;
  IntrusivePtr_t<FileDescriptors_t> descriptors_;
  IntrusivePtr_t<SocketCloseQueue_t> closeQueue_;
  IntrusiveList_t<TcpConnectionPlatform_t> connections_;
  SocketHandle_t listener_;
  uint32_t port_;
  uint32_t period_;
  uint32_t lastMark_;
  uint32_t nextMark_;
  bool ended_;  // the core side is gone: the turn stops and the loop ends
  std::mutex startMutex_;
  std::condition_variable startDone_;
  bool started_;
  Status_t startStatus_;
  std::atomic<bool> running_;
  std::atomic<uint32_t> listeningPort_;
  std::atomic<uint32_t> connectionCount_;
  std::mutex wakeMutex_;  // guards descriptors_ against Wake from the owner's thread
};

}  // namespace travo

#endif
