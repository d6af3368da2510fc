#include "transport/tcp_binary_connection.h"

#include <new>

#include "core/actor_start_guard.h"
#include "core/server_configuration.h"
#include "encoding/wrap_buffer.h"
#include "platform/clock.h"
#include "platform/memory_ops.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "transport/connection_terminated_event.h"
#include "transport/data_available_event.h"
#include "transport/handshake_deadline.h"
#include "transport/hello_received_event.h"
#include "transport/message_received_event.h"
#include "transport/open_channel_event.h"

namespace travo {

namespace {

IntrusivePtr_t<StorageBuffer_t> NewStorageBuffer(uint32_t size, const char* functionName, Status_t& status)
{
  IntrusivePtr_t<StorageBuffer_t> buffer(new (std::nothrow) SafeRefCount_t<StorageBuffer_t>(), true);
  if (!buffer.is_set()) {
    status = TRAVO_REPORT(functionName, BadOutOfMemory);
    return buffer;
  }
  status = buffer->Allocate(size);
  if (status.IsBad()) buffer.reset();
  return buffer;
}

uint32_t Smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

TcpBinaryConnection_t::TcpBinaryConnection_t()
  : messageSize_(0),
    messageType_(TcpMessageType_t::Invalid),
    messageChunkType_(0),
    receiveBufferSize_(0),
    awaitingChannel_(false),
    finalOpenHandedOver_(false),
    handshakeComplete_(false),
    helloBegun_(false),
    helloComplete_(false),
    counted_(false)
{
}

TcpBinaryConnection_t::~TcpBinaryConnection_t() {}

Status_t TcpBinaryConnection_t::Initialise(IntrusivePtr_t<IActorRegistry_t>)
{
  return TRAVO_REPORT("travo::TcpBinaryConnection_t::Initialise", BadInvalidArgument);
}

Status_t TcpBinaryConnection_t::Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration,
                                           const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform)
{
  ActorStartGuard_t guard(this);
  config_ = configuration;
  Status_t status = Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration.get()));
  if (status.IsBad()) return status;
  config_->IncrementTcpConnectionCount();
  counted_ = true;

  // Undoes everything on the way out of a failure, so that neither a running timer nor
  // an open socket outlives a connection that its director drops.
  struct Failure_t {
    TcpBinaryConnection_t* connection;
    IntrusivePtr_t<ITcpConnectionPlatform_t> platform;
    Status_t Fail(Status_t failure)
    {
      if (connection->timer_.is_set()) {
        connection->timer_->Stop();
        connection->timer_.reset();
      }
      if (connection->stream_.is_set()) connection->stream_->Close();
      connection->stream_.reset();
      if (connection->core_.is_set()) connection->core_->ReleasePlatform();
      connection->core_.reset();
      if (platform.is_set()) platform->Close();
      connection->config_->DecrementTcpConnectionCount();
      connection->counted_ = false;
      connection->Stop();
      return failure;
    }
  } failure{this, platform};

  timer_ = IntrusivePtr_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>(
      new (std::nothrow) SafeRefCount_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>(), true);
  if (!timer_.is_set()) {
    return failure.Fail(TRAVO_REPORT("travo::TcpBinaryConnection_t::Initialise", BadOutOfMemory));
  }
  machine_.connection = this;
  status = machine_.Initialise();
  if (status.IsBad()) return failure.Fail(status);

  stream_ = IntrusivePtr_t<OutgoingStream_t>(new (std::nothrow) SafeRefCount_t<OutgoingStream_t>(), true);
  if (!stream_.is_set()) return failure.Fail(TRAVO_REPORT("travo::TcpBinaryConnection_t::Initialise", BadOutOfMemory));
  stream_->Initialise(platform, IntrusivePtr_t<IActiveObject_t>(this));
  core_ = IntrusivePtr_t<ConnectionCore_t>(new (std::nothrow) SafeRefCount_t<ConnectionCore_t>(), true);
  if (!core_.is_set()) return failure.Fail(TRAVO_REPORT("travo::TcpBinaryConnection_t::Initialise", BadOutOfMemory));
  status = core_->Initialise(IntrusivePtr_t<TcpBinaryConnection_t>(this), platform);
  if (status.IsBad()) return failure.Fail(status);
  Trace(0, "TCP Binary Connection (Address %p) opened", static_cast<void*>(this));
  return Status_t();
}

Status_t TcpBinaryConnection_t::ProcessEvent(EventQueueItem_t& event) { return machine_.ProcessEvent(event); }

void TcpBinaryConnection_t::Terminate()
{
  ReleaseResources();
  Stop();
}

Status_t TcpBinaryConnection_t::ReceiveBytes(IBuffer_t& buffer, uint32_t count)
{
  if (count == 0) return Status_t();
  uint32_t span = Smaller(count, buffer.SpaceRemaining());
  Status_t status;
  // A full buffer is not offered to the socket: a read of no bytes there would read as
  // a peer that closed.
  while (span > 0) {
    if (!core_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::ReceiveBytes", BadUnexpectedError);
    WrapBuffer_t wrap(buffer.WriteAddress(), span);
    status = core_->Receive(wrap);
    if (status == BadNoData) return Status_t();
    if (status.IsBad()) {
      core_->Abort();
      core_.reset();
      return status;
    }
    uint32_t received = wrap.WriteIndex();
    if (received > span || buffer.IncrementWriteIndex(received).IsBad()) {
      return TRAVO_REPORT("travo::TcpBinaryConnection_t::ReceiveBytes", BadUnexpectedError);
    }
    if (status != GoodCallAgain || received == 0) break;
    span -= received;
    count -= received;
    if (span == 0 && count != 0) span = Smaller(count, buffer.SpaceRemaining());
  }
  return Status_t();
}

Status_t TcpBinaryConnection_t::RequestDataAvailable()
{
  if (!core_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::RequestDataAvailable", BadUnexpectedError);
  core_->RequestDataAvailable();
  return Status_t();
}

Status_t TcpBinaryConnection_t::ReadMessageHeader(bool& complete, TcpMessageType_t& type)
{
  complete = false;
  if (!receiveBuffer_.is_set() || !config_.is_set()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::ReadMessageHeader", BadUnexpectedError);
  }
  uint32_t written = receiveBuffer_->WriteIndex();
  if (written < UaTcpMessage_t::kHeaderSize) {
    Status_t status = ReceiveBytes(*receiveBuffer_, UaTcpMessage_t::kHeaderSize - written);
    if (status.IsBad()) return status;
  }
  if (receiveBuffer_->WriteIndex() < UaTcpMessage_t::kHeaderSize) return Status_t();
  TcpMessageHeader_t header = {TcpMessageType_t::Invalid, 0, 0};
  Status_t status =
      UaTcpMessage_t::ReadHeader(*receiveBuffer_, config_->GetMaxBufferSize(), false, receiveBufferSize_, header);
  messageSize_ = header.messageSize;
  messageChunkType_ = header.chunkType;
  if (status.IsBad()) return status;
  type = header.type;
  complete = true;
  return Status_t();
}

// Reads what the socket has of the Hello: first its 8-byte header, then, into a buffer
// of exactly the announced size, its body, and not a byte beyond.
Status_t TcpBinaryConnection_t::StartMessage(bool& messageComplete)
{
  messageComplete = false;
  Status_t status;
  if (!receiveBuffer_.is_set()) {
    receiveBuffer_ =
        NewStorageBuffer(UaTcpMessage_t::kHeaderSize, "travo::TcpBinaryConnection_t::StartMessage", status);
    if (status.IsBad()) return status;
  }
  if (receiveBuffer_->WriteIndex() < UaTcpMessage_t::kHeaderSize) {
    bool headerComplete = false;
    TcpMessageType_t type = TcpMessageType_t::Invalid;
    status = ReadMessageHeader(headerComplete, type);
    if (status.IsBad()) return status;
    if (!headerComplete) return RequestDataAvailable();
    if (type != TcpMessageType_t::Hello) {
      return TRAVO_REPORT("travo::TcpBinaryConnection_t::StartMessage", BadTcpMessageTypeInvalid);
    }
    messageType_ = type;
    IntrusivePtr_t<StorageBuffer_t> message =
        NewStorageBuffer(messageSize_, "travo::TcpBinaryConnection_t::StartMessage", status);
    if (status.IsBad()) return status;
    receiveBuffer_->ReadIndex(0);
    status = message->Write(*receiveBuffer_, UaTcpMessage_t::kHeaderSize);
    if (status.IsGood()) status = message->ReadIndex(UaTcpMessage_t::kHeaderSize);
    if (status.IsBad()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::StartMessage", BadUnexpectedError);
    receiveBuffer_ = message;
  }
  status = ReceiveBytes(*receiveBuffer_, messageSize_ - receiveBuffer_->WriteIndex());
  if (status.IsBad()) return status;
  if (receiveBuffer_->WriteIndex() < messageSize_) return RequestDataAvailable();
  messageComplete = true;
  return Status_t();
}

Status_t TcpBinaryConnection_t::ProcessHello(bool& complete, bool& placing)
{
  complete = false;
  placing = false;
  bool messageComplete = false;
  Status_t status = StartMessage(messageComplete);
  if (receiveBuffer_.is_set() && receiveBuffer_->WriteIndex() > 0) helloBegun_.store(true);
  if (status.IsBad() || !messageComplete) return status;
  if (!config_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::ProcessHello", BadUnexpectedError);
  status = UaTcpMessage_t::ReadHello(*receiveBuffer_, config_->GetMaxBufferSize(), receiveBufferSize_, peerLimits_);
  if (status.IsBad()) return status;
  receiveBuffer_.reset();
  complete = true;
  helloComplete_.store(true);
  // Until now the connection waited outside the limit; it is answered once the director
  // has given it a place of the limit, and closed if it gets none.
  IntrusivePtr_t<IActiveObject_t> director = config_->GetConnectionDirector();
  if (!director.is_set()) return Status_t();
  ScopedPtr_t<HelloReceivedEvent_t> event(
      new (std::nothrow) HelloReceivedEvent_t(IntrusivePtr_t<IActiveObject_t>(this)));
  if (!event.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::ProcessHello", BadOutOfMemory);
  SendEvent(director.get(), event);
  placing = true;
  return Status_t();
}

HandshakeProgress_t TcpBinaryConnection_t::Progress() const
{
  if (handshakeComplete_.load()) return HandshakeProgress_t::Channel;
  if (helloComplete_.load()) return HandshakeProgress_t::WholeHello;
  return helloBegun_.load() ? HandshakeProgress_t::PartOfHello : HandshakeProgress_t::Nothing;
}

// Everything the socket holds goes into the inbound buffer in one receive, and every
// whole message in it is handed over, in order: a client with several requests out costs
// one read for all of them, and a read that comes back short tells the platform that the
// socket is empty, so nothing is read again until new bytes arrive.
//
// While the stream holds the reading nothing is read or handed over, and no report is
// asked for: the client's further bytes wait in its socket, and the stream's release
// brings the connection back here.
Status_t TcpBinaryConnection_t::ProcessMessage()
{
  // Nothing more is handed over until the channel director has answered the opening.
  if (awaitingChannel_) return Status_t();
  if (!stream_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::ProcessMessage", BadUnexpectedError);
  if (stream_->HoldsReading()) return Status_t();
  Status_t status;
  if (!inbound_.is_set()) {
    const uint32_t size =
        receiveBufferSize_ > UaTcpMessage_t::kHeaderSize ? receiveBufferSize_ : UaTcpMessage_t::kHeaderSize;
    inbound_ = NewStorageBuffer(size, "travo::TcpBinaryConnection_t::ProcessMessage", status);
    if (status.IsBad()) return status;
  }
  // What is left of a message still arriving moves to the front, so that it fits whole.
  const uint32_t unread = inbound_->UnreadCount();
  uint8_t* front = nullptr;
  if (inbound_->ReadIndex() > 0 && inbound_->GetAddressFromIndex(0, front).IsGood()) {
    if (unread > 0) PlatformMemMove(front, inbound_->ReadAddress(), unread);
    inbound_->ReadIndex(0);
    inbound_->WriteIndex(unread);
  }
  status = ReceiveBytes(*inbound_, inbound_->SpaceRemaining());
  if (status.IsBad()) return status;
  for (;;) {
    bool complete = false;
    status = TakeInboundMessage(complete);
    if (status.IsBad() || !complete) break;
    bool hold = false;
    status = HandOver(hold);
    receiveBuffer_.reset();
    if (status.IsBad() || awaitingChannel_ || hold) return status;
  }
  if (status.IsBad()) return status;
  return RequestDataAvailable();
}

// The first whole message of the inbound buffer, as a buffer of exactly its size with
// the read position at 0, in receiveBuffer_; complete stays false while it is not all in.
Status_t TcpBinaryConnection_t::TakeInboundMessage(bool& complete)
{
  complete = false;
  if (inbound_->UnreadCount() < UaTcpMessage_t::kHeaderSize) return Status_t();
  if (!config_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::TakeInboundMessage", BadUnexpectedError);
  const uint32_t start = inbound_->ReadIndex();
  TcpMessageHeader_t header = {TcpMessageType_t::Invalid, 0, 0};
  Status_t status =
      UaTcpMessage_t::ReadHeader(*inbound_, config_->GetMaxBufferSize(), true, receiveBufferSize_, header);
  messageSize_ = header.messageSize;
  messageChunkType_ = header.chunkType;
  if (status.IsBad()) return status;
  if (header.type == TcpMessageType_t::Hello) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::TakeInboundMessage", BadTcpMessageTypeInvalid);
  }
  // The size check above keeps every message within the inbound buffer.
  if (messageSize_ > inbound_->Capacity()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::TakeInboundMessage", BadTcpMessageTooLarge);
  }
  inbound_->ReadIndex(start);
  if (inbound_->UnreadCount() < messageSize_) return Status_t();
  IntrusivePtr_t<StorageBuffer_t> message =
      NewStorageBuffer(messageSize_, "travo::TcpBinaryConnection_t::TakeInboundMessage", status);
  if (status.IsBad()) return status;
  status = message->Write(*inbound_, messageSize_);
  if (status.IsBad()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::TakeInboundMessage", BadUnexpectedError);
  messageType_ = header.type;
  receiveBuffer_ = message;
  complete = true;
  return Status_t();
}

Status_t TcpBinaryConnection_t::HandOver(bool& hold)
{
  hold = false;
  IntrusivePtr_t<IBuffer_t> message(receiveBuffer_.get());
  bool finalOpen = messageType_ == TcpMessageType_t::OpenSecureChannel && messageChunkType_ == 'F';
  if (channel_.is_set()) {
    ScopedPtr_t<MessageReceivedEvent_t> event(new (std::nothrow) MessageReceivedEvent_t(message));
    if (!event.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::HandOver", BadOutOfMemory);
    hold = stream_->HandOn();
    SendEvent(channel_.get(), event);
    if (finalOpen) {
      finalOpenHandedOver_ = true;
      CheckHandshakeComplete();
    }
    return Status_t();
  }
  // Until a channel is attached only its opening is accepted.
  if (messageType_ != TcpMessageType_t::OpenSecureChannel) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::HandOver", BadInvalidState);
  }
  ScopedPtr_t<OpenChannelEvent_t> event(
      new (std::nothrow) OpenChannelEvent_t(IntrusivePtr_t<IActiveObject_t>(this), message, peerLimits_, stream_));
  if (!event.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::HandOver", BadOutOfMemory);
  IntrusivePtr_t<IActiveObject_t> director = config_->GetChannelDirector();
  if (!director.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::HandOver", BadUnexpectedError);
  hold = stream_->HandOn();
  SendEvent(director.get(), event);
  // The director answers with a channel, or with an Error to send.
  awaitingChannel_ = true;
  if (finalOpen) finalOpenHandedOver_ = true;
  return Status_t();
}

Status_t TcpBinaryConnection_t::AttachChannel(const IntrusivePtr_t<IActiveObject_t>& channel)
{
  channel_ = channel;
  CheckHandshakeComplete();
  if (!awaitingChannel_) return Status_t();
  awaitingChannel_ = false;
  if (!inbound_.is_set() || inbound_->UnreadCount() == 0) return RequestDataAvailable();
  // What came after the opening waits here, not in the socket, so no report would come
  // for it. It is taken up on the connection's next turn, as a report would have it, not
  // now: the channel's answer to the opening goes through the channel's own queue, and a
  // message handed over in this turn could reach the channel before that answer.
  ScopedPtr_t<DataAvailableEvent_t> event(new (std::nothrow) DataAvailableEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::AttachChannel", BadOutOfMemory);
  SendEvent(this, event);
  return Status_t();
}

void TcpBinaryConnection_t::CheckHandshakeComplete()
{
  if (handshakeComplete_.load() || !channel_.is_set() || !finalOpenHandedOver_) return;
  handshakeComplete_.store(true);
  // A new period of the Hello time-out, from now on restarted by every message.
  if (timer_.is_set() && config_.is_set()) timer_->ModifyTimer(config_->GetTcpHelloTimeout());
}

Status_t TcpBinaryConnection_t::SendAcknowledge(bool& pending)
{
  pending = false;
  if (!config_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::SendAcknowledge", BadUnexpectedError);
  Status_t status;
  IntrusivePtr_t<StorageBuffer_t> buffer =
      NewStorageBuffer(UaTcpMessage_t::kAcknowledgeSize, "travo::TcpBinaryConnection_t::SendAcknowledge", status);
  if (status.IsBad()) return status;
  status = UaTcpMessage_t::WriteAcknowledge(*buffer, receiveBufferSize_, peerLimits_.sendBufferSize,
                                            config_->GetMaxMessageSize(), config_->GetMaxChunkCount());
  if (status.IsBad()) return status;
  if (!stream_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::SendAcknowledge", BadUnexpectedError);
  // Beyond two whole messages of the size just announced waiting for a peer that does
  // not read, the connection ends.
  uint64_t messageSize = config_->GetMaxMessageSize();
  if (messageSize < kMinimumSendBacklog) messageSize = kMinimumSendBacklog;
  stream_->SetBacklog(2 * messageSize);
  return SocketFailed(stream_->Send(IntrusivePtr_t<IBuffer_t>(buffer.get()), pending));
}

Status_t TcpBinaryConnection_t::SendOutgoing(const IntrusivePtr_t<IBuffer_t>& buffer)
{
  if (!stream_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::SendOutgoing", BadUnexpectedError);
  bool pending = false;
  return SocketFailed(stream_->Send(buffer, pending));
}

Status_t TcpBinaryConnection_t::ResumeSending(bool& pending)
{
  pending = false;
  if (!stream_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::ResumeSending", BadUnexpectedError);
  return SocketFailed(stream_->Resume(pending));
}

Status_t TcpBinaryConnection_t::SendError(Status_t error, bool& pending)
{
  pending = false;
  Status_t status;
  IntrusivePtr_t<StorageBuffer_t> buffer =
      NewStorageBuffer(UaTcpMessage_t::kErrorSize, "travo::TcpBinaryConnection_t::SendError", status);
  if (status.IsBad()) return status;
  status = UaTcpMessage_t::WriteError(*buffer, error);
  if (status.IsBad()) return status;
  if (!stream_.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::SendError", BadUnexpectedError);
  return SocketFailed(stream_->SendLast(IntrusivePtr_t<IBuffer_t>(buffer.get()), pending));
}

Status_t TcpBinaryConnection_t::SocketFailed(Status_t status)
{
  // A backlog beyond its bound, or no memory, still leaves the socket to say so on.
  if (status.IsGood() || status == BadResourceUnavailable || status == BadOutOfMemory) return status;
  if (core_.is_set()) {
    core_->Abort();
    core_->ReleasePlatform();
    core_.reset();
  }
  return status;
}

void TcpBinaryConnection_t::RestartTimer()
{
  if (timer_.is_set() && handshakeComplete_.load()) timer_->Restart();
}

Status_t TcpBinaryConnection_t::CheckIdle(bool& closing)
{
  closing = true;
  if (!handshakeComplete_.load() || !stream_.is_set() || !config_.is_set()) return Status_t();
  const uint64_t last = stream_->LastChunkTick();
  const uint64_t timeout = config_->GetTcpHelloTimeout();
  const uint64_t now = PlatformGetTickCount();
  if (last == 0 || now < last || now - last >= timeout) return Status_t();
  IntrusivePtr_t<ITimerProvider_t> provider = TimerProvider();
  if (!provider.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::CheckIdle", BadUnexpectedError);
  // The expired one-shot timer is gone; a new one counts what is left.
  IntrusivePtr_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>> timer(
      new (std::nothrow) SafeRefCount_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>(), true);
  if (!timer.is_set()) return TRAVO_REPORT("travo::TcpBinaryConnection_t::CheckIdle", BadOutOfMemory);
  Status_t status = timer->Start(provider.get(), false, static_cast<uint32_t>(timeout - (now - last)), this);
  if (status.IsBad()) {
    timer->Stop();
    return status;
  }
  if (timer_.is_set()) timer_->Stop();
  timer_ = timer;
  closing = false;
  return Status_t();
}

void TcpBinaryConnection_t::ReleaseResources()
{
  if (core_.is_set()) {
    core_->Abort();
    core_->ReleasePlatform();
  }
  if (stream_.is_set()) stream_->Close();
  stream_.reset();
  receiveBuffer_.reset();
  inbound_.reset();
  channel_.reset();
  core_.reset();
  if (timer_.is_set()) {
    timer_->Stop();
    timer_.reset();
  }
}

Status_t TcpBinaryConnection_t::EnterAwaitingHello()
{
  IntrusivePtr_t<ITimerProvider_t> provider = TimerProvider();
  if (!timer_.is_set() || !provider.is_set() || !config_.is_set()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::StateMachine_t::AwaitingHello_t::Enter", BadUnexpectedError);
  }
  return timer_->Start(provider.get(), false, HandshakeDeadline(*config_), this);
}

Status_t TcpBinaryConnection_t::EnterClosed()
{
  Trace(0, "TCP Binary Connection (Address %p) closed", static_cast<void*>(this));
  // A channel still waiting for its opening closes with its connection; an open one
  // forgets it and waits for its client to come back on another.
  if (channel_.is_set()) {
    ScopedPtr_t<ConnectionTerminatedEvent_t> notice(
        new (std::nothrow) ConnectionTerminatedEvent_t(IntrusivePtr_t<IActiveObject_t>(this)));
    if (notice.is_set()) {
      SendEvent(channel_.get(), notice);
    } else {
      // The channel's own handshake deadline or lifetime still closes it.
      TRAVO_REPORT("travo::TcpBinaryConnection_t::StateMachine_t::Closed_t::Enter", BadOutOfMemory);
    }
  }
  ReleaseResources();
  ScopedPtr_t<ConnectionTerminatedEvent_t> event(
      new (std::nothrow) ConnectionTerminatedEvent_t(IntrusivePtr_t<IActiveObject_t>(this)));
  if (!event.is_set()) {
    return TRAVO_REPORT("travo::TcpBinaryConnection_t::StateMachine_t::Closed_t::Enter", BadOutOfMemory);
  }
  if (config_.is_set()) {
    IntrusivePtr_t<IActiveObject_t> director = config_->GetConnectionDirector();
    SendEvent(director.get(), event);
    if (counted_) config_->DecrementTcpConnectionCount();
  }
  counted_ = false;
  Stop();
  return Status_t();
}

}  // namespace travo
