#ifndef TRAVO_PLATFORM_NETWORK_LOOP_H
#define TRAVO_PLATFORM_NETWORK_LOOP_H

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>

#include "platform/file_descriptors.h"
#include "platform/i_network_loop_core.h"
#include "platform/i_stuck_guest_listener.h"
#include "platform/i_timer_provider.h"
#include "platform/platform_thread.h"
#include "platform/socket_close_queue.h"
#include "platform/tcp_connection_platform.h"
#include "platform/tcp_socket.h"
#include "platform/thread_pool_parker.h"
#include "runtime/array.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class ThreadPool_t;
class ThreadPoolGuest_t;

// The body of the network thread: the only code that touches the listening socket and
// the only code that closes client sockets while it runs (on whichever thread holds its
// role, below). Each turn it waits on the watched sockets up to the next timer period,
// then: passes what each socket's edge said to its connection (failed, room to send,
// bytes), takes the sockets that connections closed, ends closing sockets whose time is
// up, accepts the clients that wait, and calls the timer provider's Operate once per
// period. Reading and writing client sockets is the core's business, on the workers,
// through the connection objects.
//
// The first notice of a turn is held (ThreadPoolGuest_t), unless a pool worker spins to
// take it, and once the turn's own work is done it is run on this thread as a stand-in
// worker, with what its runs make ready and what then waits in the pool, for a bounded
// number of runs; a second notice goes to the pool, which brings in a worker unless one
// spins already. A turn of more than a few notices hands them all to the pool, since
// this thread is then what the requests wait on. While a worker of the pool beside the
// loop is awake, requests come faster than one thread takes them, and the wait polls
// for as long as a worker spins before it sleeps; with every worker parked it sleeps at
// once.
//
// Such a run is application code and may block, so the turn's own work is done holding
// the network role, which the thread lets go of for the run: when the pool's relief
// finds the run still going a watch period later, it gives what the guest holds to the
// pool and tells the loop, whose relief thread then takes the role and serves the
// sockets (with no guest) until the run is over and the network thread takes the role
// back. Nothing but the loop's own work and the core's notices (which only post) runs in
// the role. The relief thread sleeps until it is told.
//
// It watches what the server admits: the connection limit, as many sockets again on
// their way out (refused, displaced or closing after an Error), and the listener. A
// client beyond that is closed at once, before any read; a closing socket gives way to
// a new client rather than the other way round.
//
// A socket the core closes is ended gracefully: what it holds is sent, sending is shut
// down, and, after a short pause, what the peer still sends is read and dropped until
// the peer ends too, for about a second and a bounded number of bytes at most. Closing
// with unread bytes would have the system reset the connection, and the peer would lose
// the last message it was sent (an Error, say) before it could read it.
//
// Every wait ends early when a connection queues a close, the owner calls Wake after
// setting the stop flag, or the network thread wants its role back from the relief;
// nothing else wakes it.
class NetworkLoop_t : private IStuckGuestListener_t {
public:
  NetworkLoop_t();
  ~NetworkLoop_t() override;
  NetworkLoop_t(const NetworkLoop_t&) = delete;
  NetworkLoop_t& operator=(const NetworkLoop_t&) = delete;

  // Runs until the stop flag is seen at the start of a turn (Good; a guest run under way
  // ends first) or an early end (its status): no core side or timer provider
  // (BadInvalidArgument), no watched sets (their status), no settings (the core's
  // status), no listener at the start (BadResourceUnavailable), no relief thread (its
  // status). Whatever ends it, every socket it opened is closed.
  Status_t Run(INetworkLoopCore_t* core, ITimerProvider_t* timerProvider, const std::atomic<bool>& stop);

  // Before Run: the pool whose awake workers have the loop poll a while before it sleeps.
  void SpinBeside(IntrusivePtr_t<ThreadPool_t> pool);
  // From any thread: the current wait ends at once.
  void Wake();
  // Blocks until the loop that Run started has its listener (Good) or has given up
  // (the status that ends Run), so the host can tell a port that is taken.
  Status_t WaitUntilStarted();
  // The port the listener is bound to; 0 while there is none.
  uint32_t ListeningPort() const { return listeningPort_.load(); }
  // The connections the loop still knows, for tests of its bookkeeping.
  uint32_t ConnectionCount() const { return connectionCount_.load(); }

  // The sockets being closed gracefully, for tests of the bookkeeping.
  uint32_t ClosingCount() const { return closingCount_.load(); }
  // Whether the relief holds the role while a guest run blocks the network thread, and
  // how often it has woken, for tests of the hand-over.
  bool ReliefStandsIn() const { return standingIn_.load(); }
  uint64_t ReliefWakeUps() const { return reliefWakeUps_.load(std::memory_order_relaxed); }

  // How long and how much a closing socket is read before it is closed regardless. On
  // a local connection several MiB of a flood can already wait in the two sockets when
  // the Error goes out; the budget lets them drain so that the peer reads the Error,
  // and still ends a flood well within the second.
  static constexpr uint32_t kClosingMilliseconds = 1000;
  static constexpr uint32_t kClosingBytes = 16 * 1024 * 1024;
  // How long a closing socket is left unread first, within the same second. A peer that
  // floods and never stops to read keeps writing for as long as the drain makes room,
  // and would spend the budget before it reads the Error; unread, the two sockets fill,
  // its writes block and it reads. Two round trips of a distant peer, many of a nearby
  // one; a peer that ends with nothing unread is closed without waiting.
  static constexpr uint32_t kClosingPauseMilliseconds = 200;
  // Past this many notices in one turn, requests already wait on this thread and a run
  // here would keep them waiting longer, so the turn hands every notice to the pool.
  static constexpr uint32_t kMostNoticesForAGuest = 3;

private:
  struct Closing_t {
    SocketHandle_t socket = kInvalidSocket;
    uint32_t resume = 0;    // tick mark: the pause ends and reading begins
    uint32_t deadline = 0;  // tick mark
    uint32_t bytes = 0;     // read and dropped so far
    bool reading = false;   // past the pause
    // When the loop must next look at it: the pause's end, then the deadline.
    uint32_t Due() const { return reading ? deadline : resume; }
  };
  static_assert(kClosingPauseMilliseconds < kClosingMilliseconds, "the pause lies within the deadline");

  Status_t Start(uint32_t& port);
  void AnnounceStart(Status_t status);
  // One turn, in the role on entry and on return. asGuest: the network thread's turn,
  // which may serve a light turn's notices itself; the relief's turns never do.
  void Turn(bool asGuest);
  // What follows the events: closes, closing sockets, accepts, the timer.
  void FinishTurn(bool clientsWait);
  uint64_t WaitMicroseconds() const;
  uint32_t WaitForEvents(SocketEvent_t* events);
  bool HandleEvents(const SocketEvent_t* events, uint32_t count);
  // Out of the role, the guest runs what it holds; then the role is taken back.
  void RunAsGuest(ThreadPoolGuest_t& guest);
  void TakeRoleBack();
  void HandleEvent(const SocketEvent_t& event);
  void HandleFailed(TcpConnectionPlatform_t* connection);
  void CloseQueued();
  bool AcceptWaiting();
  bool AcceptOne(bool& more);
  void ReplaceListener();
  void End();

  void BeginClosing(SocketHandle_t socket);
  void ContinueClosing(uint32_t slot);
  void EndClosing(uint32_t slot);
  void EndExpiredClosings();
  bool EndOldestClosing();
  void CloseUnwatched(SocketHandle_t socket);

  IntrusivePtr_t<TcpConnectionPlatform_t> Find(SocketHandle_t socket);
  void Forget(TcpConnectionPlatform_t* connection);

  Status_t StartRelief();
  // The network thread, in the role.
  void StopRelief();
  // From the pool's relief: the network thread's guest run stays.
  void GuestRunStuck() override;
  static void ReliefMain(void* loop);
  void ReliefLoop();
  void StandIn();

  // The network role: whoever holds it runs the loop's own work, and it guards
  // everything below but the atomics and what has a lock of its own.
  std::mutex role_;
  INetworkLoopCore_t* core_;
  ITimerProvider_t* timerProvider_;
  IntrusivePtr_t<FileDescriptors_t> descriptors_;
  IntrusivePtr_t<SocketCloseQueue_t> closeQueue_;
  IntrusiveList_t<TcpConnectionPlatform_t> connections_;
  Array_t<Closing_t> closing_;
  uint32_t closingUsed_;         // slots of closing_ in use
  uint32_t nextClosingDeadline_; // the earliest tick mark among them: a pause's end or a deadline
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
  std::atomic<uint32_t> closingCount_;
  std::mutex wakeMutex_;  // guards descriptors_ against Wake from the owner's thread
  uint8_t scratch_[16 * 1024];  // what closing sockets read, dropped

  const std::atomic<bool>* stop_;  // Run's stop flag, while it runs
  IntrusivePtr_t<ThreadPool_t> pool_;
  PlatformThread_t relief_;
  ThreadPoolParker_t reliefParker_;
  std::atomic<bool> reliefStop_;
  std::atomic<bool> standInWanted_;  // the pool's relief found the guest run stuck
  std::atomic<bool> guestRunning_;   // the network thread is in a guest run, out of the role
  std::atomic<bool> standingIn_;
  std::atomic<bool> returning_;  // the network thread waits for the role: the relief lets go of it
  std::atomic<uint64_t> reliefWakeUps_;
};

}  // namespace travo

#endif
