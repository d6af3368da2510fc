#ifndef TRAVO_TRANSPORT_SECURE_CHANNEL_H
#define TRAVO_TRANSPORT_SECURE_CHANNEL_H

#include <atomic>
#include <cstdint>

#include "core/actor.h"
#include "core/connection_timeout_event.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "core/timer_event_adapter.h"
#include "encoding/chunk_buffer.h"
#include "encoding/i_buffer.h"
#include "platform/i_callback_timer_elapsed.h"
#include "platform/i_timer.h"
#include "platform/i_timer_provider.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "transport/answers_owed.h"
#include "transport/outgoing_stream.h"
#include "transport/peer_limits.h"
#include "types/byte_string.h"
#include "types/date_time.h"
#include "types/node_id.h"

namespace travo {

class RequestHeader_t;
class RequestMessage_t;
class ResponseEvent_t;
class ResponseMessage_t;
class ServerConfiguration_t;
class StorageBuffer_t;

// The actor of one secure channel under security policy None. It opens and renews the
// channel's security tokens, checks every chunk its TCP connection hands it (channel
// id, token, sequence number), gathers requests that span chunks, decodes each request
// and routes it to the session, the session director or the discovery director, and
// encodes each response into chunks that fit the client's receive buffer.
//
// A channel outlives its TCP connection once it is open: it closes when no message and
// no response has passed for one revised lifetime, unless the client reconnects it
// first. Until then it has the handshake deadline, and closes with its connection.
class SecureChannel_t : public Actor_t {
public:
  // The channel's record of one session that uses it.
  class SessionEntry_t : public IRefCount_t, public Allocatable_t {
  public:
    IntrusivePtr_t<IActiveObject_t> session;
    IntrusivePtr_t<const NodeId_t> authenticationToken;
    IntrusivePtr_t<const NodeId_t> sessionId;
  };

  // One issued security token and the one-shot timer of its lifetime. The timer thread
  // marks it expired; the channel reads the mark on every chunk, without a lock.
  class TokenLifetimeTimer_t : public ICallbackTimerElapsed_t, public Allocatable_t {
  public:
    TokenLifetimeTimer_t();
    ~TokenLifetimeTimer_t() override {}
    Status_t Start(const IntrusivePtr_t<ITimerProvider_t>& provider, uint32_t milliseconds);
    Status_t TimerElapsed() override;
    bool IsExpired();
    // Ends the provider's hold on the record.
    void StopTimer();
    uint32_t tokenId;

  private:
    std::atomic<bool> expired_;
    IntrusivePtr_t<ITimer_t> timer_;
    IntrusivePtr_t<ITimerProvider_t> provider_;
  };

  // AwaitingOpen_t (initial), Open_t, Closed_t.
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class AwaitingOpen_t;
    class Open_t;
    class Closed_t;
    StateMachine_t() : channel(nullptr) {}
    Status_t Initialise();
    SecureChannel_t* channel;
  };

  // The fields of a received message's 12-byte header.
  struct MessageHeader_t {
    uint8_t type[3];
    uint8_t chunkType;
    uint32_t messageSize;
    uint32_t secureChannelId;
  };

  // A message that spans chunks, from its first chunk to its final or abort chunk.
  // Storage grows with what arrives, up to the configured message size.
  struct PendingMessage_t {
    IntrusivePtr_t<ChunkBuffer_t> store;
    uint32_t requestId = 0;
    uint32_t chunkCount = 0;
  };

  // Requests a client may have in the server at once on one channel; beyond them each
  // is answered at once with BadResourceUnavailable. Without a bound, a client that sends
  // faster than the server answers has it decode and hold every request it sends.
  static constexpr uint32_t kMaxAnswersOwed = AnswersOwed_t::kCapacity;

  SecureChannel_t();
  ~SecureChannel_t() override;

  // A channel needs the whole configuration: refused with BadInvalidArgument.
  Status_t Initialise(IntrusivePtr_t<IActorRegistry_t> configuration) override;
  // Called once by the channel director right after construction, with what the
  // connection's client allows the server to send, and where to write its chunks (without
  // a stream they are posted to the connection). On failure the channel is uncounted and
  // stopped again.
  virtual Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration,
                              const IntrusivePtr_t<IActiveObject_t>& connection, uint32_t channelId,
                              const PeerLimits_t& limits,
                              const IntrusivePtr_t<OutgoingStream_t>& stream = IntrusivePtr_t<OutgoingStream_t>());
  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // Shutdown: lets everything go and stops, telling nobody.
  void Terminate() override;

  // The session actor of the oldest record with this authentication token.
  IntrusivePtr_t<IActiveObject_t> FindSession(const NodeId_t* authenticationToken);
  void RemoveSession(const NodeId_t* authenticationToken);

  uint32_t ChannelId() const { return channelId_; }
  uint32_t SessionCount() const { return sessions_.Count(); }

private:
  // The step a received message takes in each open state, and the reading of headers.
  Status_t ReadMessageHeader(IBuffer_t& buffer, MessageHeader_t& header);
  Status_t ProcessFirstMessage(IntrusivePtr_t<IBuffer_t>& buffer);
  Status_t ProcessReceivedMessage(IntrusivePtr_t<IBuffer_t>& buffer);
  // After a message or response step failed: the connection sends the status in an
  // Error and the channel closes. Out of memory closes nothing.
  Status_t HandleStepFailure(Status_t failure, bool received);

  // Opening and renewing. A renew that moves the channel to a new connection may skip
  // sequence numbers: the bytes lost with the old connection had some.
  Status_t ProcessOpenSecureChannelChunk(IntrusivePtr_t<IBuffer_t>& buffer, const MessageHeader_t& header, bool renew,
                                         bool newConnection);
  Status_t Open(const IntrusivePtr_t<RequestMessage_t>& request, uint32_t requestId, bool renew);
  Status_t CheckSecurityMode(int32_t mode);
  Status_t CreateToken();
  uint32_t NewTokenId();
  Status_t WriteOpenSecureChannelChunk(ChunkBuffer_t& encoded, uint32_t& sent, uint32_t sendBufferSize,
                                       uint32_t requestId, IntrusivePtr_t<StorageBuffer_t>& chunk);

  // Symmetric chunks.
  Status_t ProcessSymmetricChunk(IntrusivePtr_t<IBuffer_t>& buffer, const MessageHeader_t& header);
  Status_t ExpireTokens();
  Status_t CheckToken(uint32_t tokenId);
  bool IsSequenceNumberValid(uint32_t sequenceNumber) const;
  // Joins the chunks of one message. ready is the whole message once its final chunk
  // is in (read position on its first byte), else empty. Every chunk after the first
  // must carry the first one's request id.
  Status_t GatherChunk(PendingMessage_t& pending, IntrusivePtr_t<IBuffer_t>& chunk, uint8_t chunkType,
                       uint32_t requestId, IntrusivePtr_t<IBuffer_t>& ready);
  Status_t EncodeAndSendResponse(ResponseEvent_t& event);
  Status_t EncodeResponse(ResponseMessage_t& response, IntrusivePtr_t<ChunkBuffer_t>& encoded);
  // Whether an encoded response of this many bytes is more than the client takes.
  bool ExceedsPeerLimits(uint32_t size, bool openResponse) const;
  // The next chunk of the encoded message, whose bytes before sent went out already;
  // sent moves on over the chunk's body.
  Status_t WriteMessageChunk(ChunkBuffer_t& encoded, uint32_t& sent, uint32_t sendBufferSize, uint32_t requestId,
                             IntrusivePtr_t<StorageBuffer_t>& chunk);
  // An empty chunk of at least chunkSize bytes: the spare one when it is large enough.
  Status_t NewChunk(uint32_t chunkSize, const char* functionName, IntrusivePtr_t<StorageBuffer_t>& chunk);
  // The end of every chunk the channel writes, once its headers up to the sequence
  // header are in: body bytes of encoded from sent on, then the message header of type
  // with chunk type F when encoded is used up, else C; the chunk is left readable from
  // byte 0. The encoded message is read in place: its read position stays.
  bool CompleteChunk(StorageBuffer_t& out, ChunkBuffer_t& encoded, uint32_t& sent, uint32_t body, const char* type,
                     uint32_t chunkSize) const;

  // Requests.
  Status_t ProcessRequest(IntrusivePtr_t<IBuffer_t>& buffer, uint32_t requestId);
  Status_t Route(IntrusivePtr_t<RequestMessage_t>& request);
  // How a decoded request of event class E reaches the actor that carries it out.
  template <typename E>
  Status_t DispatchToSession(IntrusivePtr_t<RequestMessage_t>& request);
  template <typename E>
  Status_t DispatchToSessionOrDiscovery(IntrusivePtr_t<RequestMessage_t>& request);
  template <typename E>
  Status_t DispatchToSessionDirector(IntrusivePtr_t<RequestMessage_t>& request);
  template <typename E>
  Status_t DispatchToSessionOrSessionDirector(IntrusivePtr_t<RequestMessage_t>& request);
  template <typename E>
  Status_t PostRequest(IntrusivePtr_t<RequestMessage_t>& request, IActiveObject_t* target);
  // Answers with a ServiceFault carrying the status, through the channel's own queue.
  Status_t SendResponse(Status_t status, uint32_t requestId, const RequestHeader_t& header);
  // The request of the message at hand is to be answered by target. paced: its answer,
  // not the end of its message's turn, settles the message with the connection.
  // False when the table of owed answers had no room: the answer is owed nothing.
  bool OweAnswer(uint32_t requestId, const void* target, bool paced);
  // Every message the connection hands on is settled once, with its answer or at the
  // end of its turn.
  void Settle(uint32_t count = 1);
  // A new connection (or none): what the old one handed on settles nothing any more.
  void ChangeStream(const IntrusivePtr_t<OutgoingStream_t>& stream);
  // Answers left waiting for the ones behind them go out now.
  Status_t FlushAnswers();

  // The states' work.
  Status_t EnterAwaitingOpen();
  Status_t EnterOpen();
  Status_t EnterClosed();
  Status_t HandleMessage(IntrusivePtr_t<IBuffer_t>& buffer, bool open);
  Status_t HandleReconnect(const IntrusivePtr_t<IActiveObject_t>& connection, IntrusivePtr_t<IBuffer_t> buffer,
                           const PeerLimits_t& limits, const IntrusivePtr_t<OutgoingStream_t>& stream);
  // The channel's connection has closed.
  Status_t HandleConnectionTerminated(const IntrusivePtr_t<IActiveObject_t>& connection, bool open);
  Status_t HandleResponse(ResponseEvent_t& event);
  Status_t HandleSessionRecorded(const IntrusivePtr_t<IActiveObject_t>& session,
                                 const IntrusivePtr_t<const NodeId_t>& authenticationToken,
                                 const IntrusivePtr_t<const NodeId_t>& sessionId);
  Status_t HandleSessionClosed(const IntrusivePtr_t<IActiveObject_t>& session,
                               const IntrusivePtr_t<const NodeId_t>& authenticationToken,
                               const IntrusivePtr_t<const NodeId_t>& sessionId);
  Status_t HandleCloseChannel();
  Status_t GoToOpen();
  Status_t GoToClosed();
  void StopTokens();
  template <typename E>
  Status_t PostChannelIdTo(IActiveObject_t* target, const char* functionName);

  StateMachine_t machine_;
  IntrusivePtr_t<IActiveObject_t> connection_;
  // The connection's outgoing side, written on this channel's worker; kept and let go
  // with connection_.
  IntrusivePtr_t<OutgoingStream_t> stream_;
  // Chunks wait in the stream while more events wait here: the answers they bring go
  // out with them in one write once the last is handled.
  bool answersHeld_;
  IntrusiveList_t<SessionEntry_t> sessions_;
  uint32_t securityPolicy_;
  IntrusivePtr_t<const ByteString_t> peerCertificate_;
  uint32_t securityMode_;
  PendingMessage_t pendingRequest_;
  PendingMessage_t pendingOpen_;
  // Where responses are encoded, kept from one to the next while each fits its first
  // piece: making a store of the configured message size for every response costs
  // more than the Read it answers.
  IntrusivePtr_t<ChunkBuffer_t> responseStore_;
  // The last chunk sent that nothing holds any more: the next chunk it is large enough
  // for is written in its block instead of a new one, so it keeps no more than a chunk
  // that was sent.
  IntrusivePtr_t<StorageBuffer_t> spareChunk_;
  uint32_t channelId_;
  PeerLimits_t peerLimits_;
  IntrusivePtr_t<TokenLifetimeTimer_t> currentToken_;
  // Issued by a renewal, in use only once the client uses it.
  IntrusivePtr_t<TokenLifetimeTimer_t> renewedToken_;
  uint32_t nextTokenId_;
  uint32_t lastReceivedSequenceNumber_;
  // Answers the channel still owes: requests handed on, and its own answers queued.
  AnswersOwed_t answersOwed_;
  // Numbers the connections the channel has been bound to, for answersOwed_.
  uint32_t streamNumber_;
  // The message at hand owes its settling to its answer.
  bool messageAnswerOwed_;
  uint32_t nextSequenceNumber_;
  uint32_t revisedLifetime_;
  DateTime_t creationTime_;
  // The handshake deadline until the first opening, then the inactivity timer of one
  // revised lifetime.
  IntrusivePtr_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>> timer_;
  bool lifetimeTimerSet_;
  IntrusivePtr_t<ServerConfiguration_t> config_;
  bool counted_;
};

}  // namespace travo

#endif
