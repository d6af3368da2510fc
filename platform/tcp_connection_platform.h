#ifndef TRAVO_PLATFORM_TCP_CONNECTION_PLATFORM_H
#define TRAVO_PLATFORM_TCP_CONNECTION_PLATFORM_H

#include <atomic>
#include <cstdint>

#include "platform/i_ip_endpoint.h"
#include "platform/i_tcp_connection_platform.h"
#include "platform/lock.h"
#include "platform/socket_close_queue.h"
#include "platform/tcp_socket.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

class IBuffer_t;

// The platform side of one accepted client socket. The core sends, receives and closes
// through it on the workers; the network loop reports readiness to it, and it passes
// the reports on to the attached core side. Nothing blocks: the socket is non-blocking.
//
// The loop watches the socket by edge, once for its life: it reports bytes that arrive
// and room to send that comes back, and this object keeps what the reports said until a
// receive drains the socket or a send fills it. So a core that asks for data while bytes
// wait, or for room while there is room, hears of it at once on its own worker, and the
// network thread is never woken for a request.
//
// Once closed (by the core's Close or at the loop's end) the object never touches the
// socket again, since the descriptor number may soon belong to another client: the core's
// Close hands it to the loop, which ends it gracefully. Lock order: this object's lock,
// then the close queue's.
class TcpConnectionPlatform_t : public ITcpConnectionPlatform_t, public Allocatable_t {
public:
  // The peer's IPv4 address as a number (127.0.0.2 is 0x7F000002); its text is not kept.
  class PeerEndpoint_t : public IPEndpoint_t, public Allocatable_t {
  public:
    PeerEndpoint_t() : address_(0) {}
    void SetAddressValue(uint32_t address) { address_ = address; }
    uint32_t GetAddressValue() const override { return address_; }
    IntrusivePtr_t<String_t> GetAddressText() const override;

  private:
    uint32_t address_;
  };

  TcpConnectionPlatform_t();
  // A socket never handed to the close queue is handed over now.
  ~TcpConnectionPlatform_t() override;
  TcpConnectionPlatform_t(const TcpConnectionPlatform_t&) = delete;
  TcpConnectionPlatform_t& operator=(const TcpConnectionPlatform_t&) = delete;

  // Takes the socket, accepted from the peer at peerAddress (its four bytes in dotted
  // order); the data notification starts armed.
  Status_t Initialise(SocketHandle_t socket, IntrusivePtr_t<SocketCloseQueue_t> closeQueue,
                      const uint8_t (&peerAddress)[4] = kNoAddress);

  IntrusivePtr_t<IPEndpoint_t> GetRemoteEndpoint() override;
  void SetConnectionCore(IntrusivePtr_t<ITcpConnectionCore_t> core) override;
  // Detaches the core side and queues the socket for closing; a second Close does
  // nothing.
  Status_t Close() override;
  Status_t Send(IntrusivePtr_t<IBuffer_t> buffer) override;
  // One socket call carries the buffers' bytes up to kMostSocketSpans pieces.
  Status_t SendMany(IntrusivePtr_t<IBuffer_t>* buffers, uint32_t count, uint32_t& done) override;
  Status_t Receive(IBuffer_t& buffer) override;
  void RequestDataAvailableNotification() override;
  void RequestNetworkReadyNotification() override;

  // Reports from the network loop. BadInvalidState (reported) without a core side.
  // Neither waits for a thread that holds the connection (or waits to): that thread
  // passes the report on as it lets go (and a failure there goes to the error report
  // only). Only one that comes in after the report takes the lock first.
  // Bytes arrived: passed on once per arming, else kept for the next request.
  Status_t DataAvailable();
  // Room to send came back: passed on once per RequestNetworkReadyNotification, else kept.
  Status_t NetworkReady();
  // Both at once, as one socket's readiness often comes: one hold of the connection.
  Status_t Ready(bool readable, bool writable);
  Status_t Error(Status_t status);
  // The core side goes, and none is attached again.
  void ClearConnectionCore();
  // The loop's end, or a socket the loop will not keep: closed here and now, on the
  // network thread, which has stopped watching it.
  void CloseByLoop();
  // Whether the core has closed: the loop ends the socket, nobody reports to it.
  bool IsClosed();
  SocketHandle_t GetSocket() const { return socket_; }
  bool IsDataWanted() const { return dataWanted_.load(); }

private:
  // The state word: what the network loop reported while another thread held the
  // connection (kReadable, kWritable), and the threads that hold it or wait to, counted
  // in kHolder.
  static constexpr uint32_t kReadable = 1;
  static constexpr uint32_t kWritable = 2;
  static constexpr uint32_t kMarks = kReadable | kWritable;
  static constexpr uint32_t kHolder = 4;

  // Holds the connection for a block; letting go passes on what was reported meanwhile.
  class Guard_t {
  public:
    explicit Guard_t(TcpConnectionPlatform_t& owner) : owner_(owner) { owner_.Enter(); }
    ~Guard_t() { owner_.Leave(); }
    Guard_t(const Guard_t&) = delete;
    Guard_t& operator=(const Guard_t&) = delete;

  private:
    TcpConnectionPlatform_t& owner_;
  };

  Status_t Report(uint32_t what);
  void Enter();
  void Leave();
  Status_t PassOnMarkedLocked();

  // Beyond this a gathered send stops taking buffers: the socket takes no more at once.
  static constexpr uint64_t kMostBytesPerCall = 1024 * 1024;

  static constexpr uint8_t kNoAddress[4] = {0, 0, 0, 0};

  SocketHandle_t socket_;
  uint32_t peerAddress_;
  IntrusivePtr_t<ITcpConnectionCore_t> core_;
  IntrusivePtr_t<SocketCloseQueue_t> closeQueue_;
  std::atomic<bool> dataWanted_;  // armed: the next bytes go to the core side
  bool readable_;     // bytes may wait: no receive has found the socket empty since they came
  bool writable_;     // the socket takes bytes: no send has found it full since room came
  bool readyWanted_;  // the core side waits to hear of room to send
  bool closed_;       // no more socket calls
  bool socketOwned_;  // the socket is still this object's to close
  bool detached_;     // the core side was let go and will not be attached again
  std::atomic<uint32_t> state_;  // marks and holders, see kHolder
  Lock_t lock_;
};

}  // namespace travo

#endif
