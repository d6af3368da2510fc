#ifndef TRAVO_TRANSPORT_TCP_BINARY_CONNECTION_H
#define TRAVO_TRANSPORT_TCP_BINARY_CONNECTION_H

#include <atomic>
#include <cstdint>

#include "core/actor.h"
#include "core/connection_timeout_event.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "core/timer_event_adapter.h"
#include "encoding/i_buffer.h"
#include "encoding/storage_buffer.h"
#include "platform/i_tcp_connection_core.h"
#include "platform/i_tcp_connection_platform.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "transport/handshake_progress.h"
#include "transport/outgoing_stream.h"
#include "transport/peer_limits.h"
#include "transport/ua_tcp_message.h"

namespace travo {

class ServerConfiguration_t;

// The actor of one accepted TCP connection, from the Hello to the closing of the
// socket. It reassembles every incoming message into one buffer of exactly its size
// and hands it over whole: the first OpenSecureChannel to the channel director, every
// message after the director attached a channel to that channel. What goes out passes one
// OutgoingStream_t in the order it is handed over: the channel writes its chunks there on
// its own worker, the connection its Acknowledge and Error.
//
// The Hello and the OpenSecureChannel after it must be complete within the handshake
// deadline from the connection's start; from then on the time-out closes a connection
// that stays silent for the Hello time-out.
//
// The platform reports through the nested ConnectionCore_t on its network thread;
// everything else runs in the states' handlers, one event at a time.
class TcpBinaryConnection_t : public Actor_t {
public:
  class ConnectionCore_t;

  // AwaitingHello_t (initial), AwaitingPlace_t, SendingAcknowledge_t, Active_t, Closing_t,
  // Closed_t.
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Common_t;
    class AwaitingHello_t;
    class AwaitingPlace_t;
    class SendingAcknowledge_t;
    class Active_t;
    class Closing_t;
    class Closed_t;

    StateMachine_t() : connection(nullptr) {}
    Status_t Initialise();
    TcpBinaryConnection_t* connection;
  };

  TcpBinaryConnection_t();
  ~TcpBinaryConnection_t() override;

  // A connection needs the whole configuration: refused with BadInvalidArgument.
  Status_t Initialise(IntrusivePtr_t<IActorRegistry_t> configuration) override;
  // Binds the actor, counts the connection, starts the time-out timer and attaches
  // the core side to the platform connection. On failure nothing stays behind: the
  // count is given back, the timer stopped and the platform connection closed.
  virtual Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration,
                              const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform);
  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // Shutdown: closes the socket and stops, telling nobody.
  void Terminate() override;

  // The negotiated sizes, 0 before the Hello.
  uint32_t ReceiveBufferSize() const { return receiveBufferSize_; }
  uint32_t SendBufferSize() const { return peerLimits_.sendBufferSize; }
  // Whether the connection has a channel and has handed it a whole OpenSecureChannel.
  // Read by the connection director on its own worker, hence atomic.
  bool HandshakeComplete() const { return handshakeComplete_.load(); }
  // How far the handshake has come, for the director's ranks; read on its worker.
  HandshakeProgress_t Progress() const;

private:
  // Part of the connection's reading and writing, used by the states.
  Status_t ReadMessageHeader(bool& complete, TcpMessageType_t& type);
  // pending: bytes of it still wait for the socket's room.
  Status_t SendAcknowledge(bool& pending);
  // A buffer handed to the connection itself, behind what waits.
  Status_t SendOutgoing(const IntrusivePtr_t<IBuffer_t>& buffer);
  Status_t ResumeSending(bool& pending);
  // Queues the Error as the last thing the peer will receive.
  Status_t SendError(Status_t status, bool& pending);
  // placing: the director has been told of the whole Hello, and answers with a place.
  Status_t ProcessHello(bool& complete, bool& placing);
  Status_t ProcessMessage();
  Status_t TakeInboundMessage(bool& complete);
  Status_t StartMessage(bool& messageComplete);
  // hold: the stream now holds the connection's reading.
  Status_t HandOver(bool& hold);
  // A channel attached to the connection, by the director or by a channel that moved here.
  Status_t AttachChannel(const IntrusivePtr_t<IActiveObject_t>& channel);
  // Once the handshake is complete the time-out stops being a deadline.
  void CheckHandshakeComplete();
  Status_t ReceiveBytes(IBuffer_t& buffer, uint32_t count);
  Status_t RequestDataAvailable();
  // A failure of the socket itself leaves nothing to send an Error on.
  Status_t SocketFailed(Status_t status);
  // The smallest send backlog allowed, whatever the configured message size.
  static constexpr uint64_t kMinimumSendBacklog = 64 * 1024;
  // The time-out counts down again; not during the handshake, whose deadline stands.
  void RestartTimer();
  // The time-out has come: closing is false when the channel sent within it, and the
  // time-out then counts from that chunk.
  Status_t CheckIdle(bool& closing);
  // After a failure of the protocol: an Error with the status, then closing.
  Status_t CloseWithError(Status_t status);
  // In the closing state, when the socket can take more.
  Status_t ContinueClosing();
  Status_t GoToClosed();
  // What entering the closed state and Terminate share: the socket, buffers, channel,
  // core side and timer are let go.
  void ReleaseResources();
  Status_t EnterClosed();
  Status_t EnterAwaitingHello();
  ServerConfiguration_t* Config() const { return config_.get(); }

  StateMachine_t machine_;
  IntrusivePtr_t<IActiveObject_t> channel_;
  IntrusivePtr_t<ConnectionCore_t> core_;
  uint32_t messageSize_;
  TcpMessageType_t messageType_;
  uint8_t messageChunkType_;
  uint32_t receiveBufferSize_;
  PeerLimits_t peerLimits_;
  // An OpenSecureChannel went to the channel director, which has not answered yet: no
  // further message is read, or the next chunk of the same opening would reach the
  // director again as a second one.
  bool awaitingChannel_;
  // A final OpenSecureChannel chunk has been handed over.
  bool finalOpenHandedOver_;
  std::atomic<bool> handshakeComplete_;
  std::atomic<bool> helloBegun_;
  std::atomic<bool> helloComplete_;
  // While the Hello arrives: an 8-byte buffer for its header, then the whole Hello.
  // After it: the message being handed over.
  IntrusivePtr_t<StorageBuffer_t> receiveBuffer_;
  // After the Hello: what the socket gave that is not handed over yet, the start of a
  // message that is still arriving included. It has the negotiated receive buffer's size,
  // which no message may exceed.
  IntrusivePtr_t<StorageBuffer_t> inbound_;
  IntrusivePtr_t<OutgoingStream_t> stream_;
  IntrusivePtr_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>> timer_;
  IntrusivePtr_t<ServerConfiguration_t> config_;
  bool counted_;
};

// The listener the connection registers with its platform connection. Its reports
// arrive on the network thread and only post events to the connection.
class TcpBinaryConnection_t::ConnectionCore_t : public ITcpConnectionCore_t, public Allocatable_t {
public:
  ConnectionCore_t();
  ~ConnectionCore_t() override;

  // Registers with the platform and asks for the first data report.
  Status_t Initialise(const IntrusivePtr_t<TcpBinaryConnection_t>& connection,
                      const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform);

  IntrusivePtr_t<IPEndpoint_t> GetEndpoint() override;
  int32_t GetIdentifier() override { return 0; }
  Status_t PlatformOpened() override;
  Status_t Closed() override;
  Status_t Error(Status_t status) override;
  Status_t Close() override;
  Status_t DataAvailable() override;
  Status_t NetworkReady() override;

  // Used by the connection on its worker.
  Status_t Receive(IBuffer_t& buffer);
  Status_t Abort();
  void RequestDataAvailable();
  void ReleasePlatform();

private:
  template <typename E>
  Status_t PostToConnection(E* event);

  IntrusivePtr_t<TcpBinaryConnection_t> connection_;
  IntrusivePtr_t<ITcpConnectionPlatform_t> platform_;
};

}  // namespace travo

#endif
